#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each on its seed corpus.
#
#   scripts/fuzz.sh                 each target for a short fixed number of runs (what CI does)
#   scripts/fuzz.sh --time 600      each target for ten minutes
#   scripts/fuzz.sh --time 600 fuzz_query   one target
#
# New inputs that reach new code are kept in build-fuzz/corpus/<target>; a crash leaves its
# input in build-fuzz/findings/ and ends the script with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-runs=20000)
if [ "${1:-}" = "--time" ]; then
  limit=(-max_total_time="$2")
  shift 2
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_query fuzz_values fuzz_seroval fuzz_http_request fuzz_multipart fuzz_bridge_wire fuzz_manifest fuzz_signature
    fuzz_jwt fuzz_redirect fuzz_update_zip)
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel --target "${targets[@]}"

mkdir -p build-fuzz/findings
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target"
  build-fuzz/fuzz/"$target" "${limit[@]}" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/findings/"$target"- "$corpus" "fuzz/corpus/$target"
done
