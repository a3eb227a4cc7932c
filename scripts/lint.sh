#!/usr/bin/env bash
# Checks the formatting of the TypeScript and C++ and runs the linters: Prettier and clang-format
# check (scripts/format.sh fixes what they report), ESLint, and clang-tidy on the compile database.
# Runs every check, then exits non-zero if any of them found something.
#
#   scripts/lint.sh                  all checks
#   scripts/lint.sh --no-tidy        all but clang-tidy (the slow one)
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/style-files.sh

tidy=1
[ "${1:-}" = "--no-tidy" ] && tidy=0
failed=()
jobs=$(nproc)

step() {
  local name=$1
  shift
  echo "== $name"
  "$@" || failed+=("$name")
}

step prettier npx --no-install prettier --check --log-level warn "${PRETTIER_PATHS[@]}"
mapfile -t cpp < <(cpp_files)
step clang-format "$CLANG_FORMAT" --dry-run -Werror "${cpp[@]}"
step eslint npx --no-install eslint --max-warnings 0 .

# clang-tidy remembers the units it found clean (scripts/clang-tidy-cached.ts), so a run after a small
# change re-checks only the units that change reaches.
run_tidy() {
  configure_tidy_database || return 1
  local units
  mapfile -t units < <(tidy_units)
  npx --no-install node scripts/clang-tidy-cached.ts "$CLANG_TIDY" "$TIDY_BUILD" \
    "${XDG_CACHE_HOME:-$HOME/.cache}/talvo-lumenfold/clang-tidy" "$jobs" "${units[@]}"
}
((tidy)) && step clang-tidy run_tidy

if ((${#failed[@]})); then
  echo "lint: failed: ${failed[*]}" >&2
  exit 1
fi
echo "lint: clean"
