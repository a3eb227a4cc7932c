#!/usr/bin/env bash
# Builds everything: the web client first (the host embeds its output), then the
# native programs. Runs the setup step first so a fresh machine needs nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

if [ -f package.json ]; then
  npm run build
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake --build build --parallel
