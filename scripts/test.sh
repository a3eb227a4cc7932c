#!/usr/bin/env bash
# Runs every test: native unit tests, the fuzzing targets briefly, client unit tests, then the suites that run
# from Node (backend conformance, browser and desktop end-to-end), each of which
# starts and stops the programs it needs. Prints the time each stage took at the end, also when one fails.
#
# The Node suites run side by side, as many at once as TALVO_TEST_JOBS (conformance, default: the
# number of cores) and TALVO_E2E_JOBS (browser and desktop, default: half the cores, at least 2).
# They share one client build per set of build settings and one desktop host build folder
# (e2e/support/builds.ts), so each build happens once per run whatever the number of suites.
set -euo pipefail
cd "$(dirname "$0")/.."

cores=$(nproc)
test_jobs=${TALVO_TEST_JOBS:-$cores}
e2e_jobs=${TALVO_E2E_JOBS:-$((cores / 2 > 2 ? cores / 2 : 2))}

stages=()
started=$SECONDS
stage() {
  local name=$1 begin=$SECONDS status=0 mark=''
  shift
  echo "== $name"
  "$@" || status=$?
  ((status == 0)) || mark='  FAILED'
  stages+=("$(printf '%-24s %6ds%s' "$name" $((SECONDS - begin)) "$mark")")
  return "$status"
}
report() {
  echo "== time per stage (${cores} cores)"
  printf '  %s\n' "${stages[@]}"
  printf '  %-24s %6ds\n' total $((SECONDS - started))
}
trap report EXIT

stage build scripts/build.sh
# Formatting and lint (scripts/lint.sh), before the long suites so a format or lint error fails early.
stage lint scripts/lint.sh
stage native-tests ctest --test-dir build --output-on-failure --parallel "$cores"
# The fuzzing targets, each for a short fixed number of runs (scripts/fuzz.sh --time N runs longer).
stage fuzz scripts/fuzz.sh
stage client-unit-tests npm test
stage backend-conformance npx --no-install node --test --test-concurrency="$test_jobs" \
  backend/tests/conformance/*.test.ts
# The bridge suite's foreign-page check starts a new web process for another site; beside other
# suites' hosts that start has sometimes not come at all, so the suite runs on its own afterwards.
side_by_side=()
for suite in e2e/desktop/*.test.ts; do [[ $suite == */bridge.test.ts ]] || side_by_side+=("$suite"); done
stage end-to-end npx --no-install node --test --test-concurrency="$e2e_jobs" \
  e2e/support/*.test.ts \
  e2e/browser/*.test.ts \
  "${side_by_side[@]}"
stage desktop-bridge npx --no-install node --test e2e/desktop/bridge.test.ts
# The benchmarks in their quick mode, so they keep working (figures are not checked).
stage benchmarks env TALVO_BENCH_BUILT=1 scripts/bench.sh --quick
