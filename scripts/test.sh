#!/usr/bin/env bash
# Runs every test: native unit tests, the fuzzing targets briefly, client unit tests, then the suites that run
# from Node (backend conformance, browser and desktop end-to-end), each of which
# starts and stops the programs it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh

# Formatting and lint (scripts/lint.sh), before the long suites so a format or lint error fails early.
scripts/lint.sh

ctest --test-dir build --output-on-failure --parallel "$(nproc)"
# The fuzzing targets, each for a short fixed number of runs (scripts/fuzz.sh --time N runs longer).
scripts/fuzz.sh
npm test
npx --no-install node --test \
  backend/tests/conformance/*.test.ts \
  e2e/browser/*.test.ts \
  e2e/desktop/*.test.ts
# The benchmarks in their quick mode, so they keep working (figures are not checked).
TALVO_BENCH_BUILT=1 scripts/bench.sh --quick
