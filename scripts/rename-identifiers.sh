#!/usr/bin/env bash
# Renames the C++ identifiers that break the naming convention in .clang-tidy (snake_case functions,
# variables and members, CamelCase types), across host/, backend/ and fuzz/ at once, with clang-tidy's
# naming check. Build and test afterwards; scripts/lint.sh then finds nothing to rename.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/style-files.sh

configure_tidy_database
mapfile -t units < <(tidy_units)
fixes="$TIDY_BUILD/rename"
# The fixes of all units are collected first and applied once, so a name declared in a header is
# renamed once however many units include it. A second pass renames what the first could not apply
# (two renames touching one lambda); it stops when a pass has nothing left to rename.
for pass in 1 2 3; do
  rm -rf "$fixes"
  mkdir -p "$fixes"
  "$RUN_CLANG_TIDY" -quiet -use-color=false -clang-tidy-binary "$(command -v "$CLANG_TIDY")" \
    -checks='-*,readability-identifier-naming' -export-fixes "$fixes/all.yaml" \
    -p "$TIDY_BUILD" -j "$(nproc)" "${units[@]}" >"$TIDY_BUILD/rename.log" 2>&1 || true
  [ -f "$fixes/all.yaml" ] || break
  # This clang-tidy sometimes aims a rename at the wrong text (the `&` of a lambda's [&] that captures
  # the variable, an `auto` deduced as the type): keep only the replacements of the old name itself.
  kept=$(/usr/bin/python3 - "$fixes/all.yaml" <<'PY'
import re, sys, yaml
path = sys.argv[1]
with open(path) as f:
    doc = yaml.safe_load(f) or {}
texts, kept = {}, 0
for diag in doc.get("Diagnostics", []):
    message = diag.get("DiagnosticMessage", {})
    old = re.search(r"'([^']+)'", message.get("Message", ""))
    good = []
    for r in message.get("Replacements", []):
        if r["FilePath"] not in texts:
            texts[r["FilePath"]] = open(r["FilePath"], "rb").read()
        if old and texts[r["FilePath"]][r["Offset"]:r["Offset"] + r["Length"]].decode() == old.group(1):
            good.append(r)
    message["Replacements"] = good
    kept += len(good)
with open(path, "w") as f:
    yaml.safe_dump(doc, f)
print(kept)
PY
  )
  echo "rename-identifiers: pass $pass renames at $kept places"
  ((kept > 0)) || break
  "$CLANG_APPLY_REPLACEMENTS" "$fixes"
done
# Names this clang-tidy gives no fix for (several renamed names captured by one [&], a new name that
# would be a keyword) are left for a hand edit: list them.
grep -E "invalid case style" "$TIDY_BUILD/rename.log" | sort -u || true
echo "rename-identifiers: done; clang-tidy's log is in $TIDY_BUILD/rename.log"
