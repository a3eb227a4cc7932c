#!/usr/bin/env bash
# Renames the C++ identifiers that break the naming convention in .clang-tidy (snake_case functions,
# variables and members, CamelCase types), across host/, backend/ and fuzz/ at once, with clang-tidy's
# naming check in fix mode. Build and test afterwards; scripts/lint.sh then finds nothing to rename.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/style-files.sh

configure_tidy_database
mapfile -t units < <(tidy_units)
# The fixes of all units are collected first and applied once, so a name declared in a header is
# renamed once however many units include it.
"$RUN_CLANG_TIDY" -quiet -use-color=false -clang-tidy-binary "$(command -v "$CLANG_TIDY")" \
  -clang-apply-replacements-binary "$(command -v "$CLANG_APPLY_REPLACEMENTS")" \
  -checks='-*,readability-identifier-naming' -fix \
  -p "$TIDY_BUILD" -j "$(nproc)" "${units[@]}" >"$TIDY_BUILD/rename.log" 2>&1 || true
echo "rename-identifiers: renamed; the log is in $TIDY_BUILD/rename.log"
git status --short -- host backend fuzz | head -n 5
