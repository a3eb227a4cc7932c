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

# The client's database types are written from the backend's catalogue (`npm run types`); a catalogue
# change without them would let a screen disagree with the backend unseen.
check_database_types() {
  if [ ! -x build/backend/talvo-backend ]; then
    echo "build the backend first (scripts/build.sh)" >&2
    return 1
  fi
  build/backend/talvo-backend types | diff -u client/data/schema/database.ts - >&2 ||
    { echo "client/data/schema/database.ts is out of date: run npm run types" >&2; return 1; }
}
step database-types check_database_types

# Includes name their file from backend/ or host/, and backend folders never include each other in a circle.
step includes npx --no-install node scripts/check-includes.ts

# The root layout imports the router's core for one helper the router does not re-export; a core of
# another version than the one the router itself pins would be a second copy beside the router's own.
check_router_core() {
  node -e '
    const own = require("./package.json").dependencies["@tanstack/router-core"]
    const pinned = require("./node_modules/@tanstack/react-router/package.json").dependencies["@tanstack/router-core"]
    if (own !== pinned) {
      console.error(`@tanstack/router-core is ${own} in package.json, but @tanstack/react-router depends on ${pinned}`)
      process.exit(1)
    }'
}
step router-core check_router_core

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
