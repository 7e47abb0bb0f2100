#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz/ with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/, then fuzzes each harness in
# turn for the given time.
#
#   tools/fuzz.sh                 # every harness for 1 minute
#   tools/fuzz.sh 10              # every harness for 10 minutes
#   tools/fuzz.sh 20s             # every harness for 20 seconds (what CI runs)
#   tools/fuzz.sh 1m30s           # every harness for 90 seconds
#   tools/fuzz.sh 5 fen_fuzz      # one harness for 5 minutes
#
# A duration is whole minutes (10 or 10m), whole seconds (30s) or both
# (1m30s), at least one second; anything else is refused.
#
# Harnesses: fen_fuzz (setFen on arbitrary bytes), position_fuzz (position
# command lines), command_fuzz (whole sessions through the command loop).
# Each starts from its seed corpus tests/fuzz/corpus/<harness>/ (read only)
# and the words of tests/fuzz/uci.dict, and keeps what it learns in
# fuzz-out/<harness>/ (not in git). A failing input is written to
# fuzz-out/<harness>-crash-* and the script stops with a non-zero status;
# replay one with: build-fuzz/tests/fuzz/<harness> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "-h" ] || [ "${1:-}" = "--help" ]; then
  sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"
  exit 0
fi

duration="${1:-1}"
[ $# -gt 0 ] && shift
if [[ "$duration" =~ ^([0-9]+)$ ]]; then
  seconds=$((10#${BASH_REMATCH[1]} * 60))
elif [[ "$duration" =~ ^(([0-9]+)m)?(([0-9]+)s)?$ ]] && [ -n "$duration" ]; then
  seconds=$((10#${BASH_REMATCH[2]:-0} * 60 + 10#${BASH_REMATCH[4]:-0}))
else
  seconds=0
fi
if [ "$seconds" -lt 1 ]; then
  echo "fuzz.sh: bad duration '$duration': give whole minutes (10 or 10m), seconds (30s) or" \
    "both (1m30s), at least 1s" >&2
  exit 2
fi

all=()
for source in tests/fuzz/*_fuzz.cpp; do all+=("$(basename "$source" .cpp)"); done
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")
for harness in "${harnesses[@]}"; do
  if [[ " ${all[*]} " != *" $harness "* ]]; then
    echo "fuzz.sh: no harness '$harness'; the harnesses are: ${all[*]}" >&2
    exit 2
  fi
done

tools/install-deps.sh --tests
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLORN_SANITIZE=address,undefined -DQUILLORN_FUZZ=ON -DQUILLORN_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${harnesses[@]}"

for harness in "${harnesses[@]}"; do
  mkdir -p "fuzz-out/$harness"
  log="fuzz-out/$harness.log"
  echo "== $harness: ${seconds}s (log: $log)"
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/tests/fuzz/$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict=tests/fuzz/uci.dict -print_final_stats=1 -artifact_prefix="fuzz-out/$harness-" \
    "fuzz-out/$harness" "tests/fuzz/corpus/$harness" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$harness FAILED: the input is in fuzz-out/$harness-*"
    exit 1
  fi
  grep -E '^(Done |stat::(number_of_executed_units|average_exec_per_sec|new_units_added))' "$log"
done
