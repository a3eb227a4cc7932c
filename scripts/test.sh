#!/usr/bin/env bash
# Runs every test: native unit tests, client unit tests, then the end-to-end suites.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

ctest --test-dir build --output-on-failure --parallel "$(nproc)"

if [ -f package.json ]; then
  npm test
fi
npx node --test e2e/browser/kit-theme.test.ts
npx --no-install node --test e2e/desktop/*.test.ts
