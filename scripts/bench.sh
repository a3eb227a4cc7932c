#!/usr/bin/env bash
# Runs every benchmark and prints one table of figures, each beside its reference from the same
# run: the desktop sync through the real host (first sync, unchanged re-sync, the class-and-day
# mirror read), the host's cold start and memory against Chromium's app window on the same client
# build, the local backend's reads and writes at 1, 8 and 64 clients, what one oversized read or
# large write costs it, every page of every role in Chromium (time to data, requests, bytes; the
# timetable page as reference) with a search keystroke, and (full run only) every page in the
# desktop host with its memory and idle processor share.
#   scripts/bench.sh            the large demonstration school, three start-up runs
#   scripts/bench.sh --quick    the small school, one run each (what CI runs, to keep them working)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
[[ "${1:-}" == "--quick" ]] && quick=true
if $quick; then
  export TALVO_BENCH_SCHOOL=regular TALVO_BENCH_RUNS=1 TALVO_BENCH_SECONDS=1
else
  export TALVO_BENCH_SCHOOL=large TALVO_BENCH_RUNS=3 TALVO_BENCH_SECONDS=5
fi
# scripts/test.sh has just built everything; a direct call builds first.
[[ "${TALVO_BENCH_BUILT:-}" == "1" ]] || scripts/build.sh
npx vite build --config client/data/bench/host-bundle.config.ts --logLevel error

figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
run() {
  echo "== $1" >&2
  shift
  # Everything shows as progress; the figure lines also go to the table.
  "$@" | while IFS= read -r line; do
    echo "$line" >&2
    if [[ "$line" == BENCH\|* ]]; then echo "$line" >>"$figures"; fi
  done
}
run "desktop sync through the host" npx --no-install node client/data/bench/host-sync-bench.ts
run "cold start and memory" npx --no-install node bench/startup.ts
run "backend reads and writes" npx --no-install node bench/backend-load.ts
run "backend request bounds" npx --no-install node bench/backend-bounds.ts
run "class rank and honour roll" npx --no-install node bench/class-results.ts
run "every page of every role in Chromium" npx --no-install node bench/pages.ts
# The desktop tour builds a host of its own and idles ten minutes: the full run only.
$quick || run "every page in the desktop host, then idle" npx --no-install node bench/desktop-pages.ts

echo
echo "Benchmarks ($($quick && echo "quick, small school" || echo "large school"))"
{ echo "Measure|Value|Reference (same run)|Ratio"; cut -d'|' -f2- "$figures"; } | awk -F'|' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
  END { for (r = 1; r <= NR; r++) { line = ""; for (i = 1; i <= 4; i++) line = line sprintf("%-" width[i] "s  ", cell[r, i]); print line } }'
