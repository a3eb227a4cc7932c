#!/usr/bin/env bash
# Builds everything and opens the desktop app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/talvo-lumenfold
