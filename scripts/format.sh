#!/usr/bin/env bash
# Formats the whole tree in place: Prettier for the TypeScript, CSS and JSON, clang-format for the C++.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/style-files.sh

# Twice: on a first pass Prettier may lay out a long member chain differently than on the next.
npx --no-install prettier --write --log-level warn "${PRETTIER_PATHS[@]}"
npx --no-install prettier --write --log-level warn "${PRETTIER_PATHS[@]}"
mapfile -t cpp < <(cpp_files)
"$CLANG_FORMAT" -i "${cpp[@]}"
