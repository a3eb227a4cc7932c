#!/usr/bin/env bash
# Runs every test: native unit tests, client unit tests, then the end-to-end suites.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

ctest --test-dir build --output-on-failure --parallel "$(nproc)"
npx node --test backend/tests/conformance/*.test.ts

if [ -f package.json ]; then
  npm test
fi
# End-to-end suites: each test starts (and stops) the programs it needs.
npx --no-install node --test e2e/browser/*.test.ts e2e/desktop/*.test.ts
