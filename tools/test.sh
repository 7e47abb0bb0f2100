#!/usr/bin/env bash
# Builds and runs the whole test suite: the Release build, a short run of
# each fuzzer, the end-to-end tests under ThreadSanitizer, and the whole suite
# under AddressSanitizer and UndefinedBehaviorSanitizer.
#
# usage: tools/test.sh   (no arguments; installs missing packages first)
set -euo pipefail
case "${1-}" in
"") ;;
-h | --help)
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
  ;;
*)
  echo "test.sh: unknown argument $1 (usage: tools/test.sh)" >&2
  exit 2
  ;;
esac
cd "$(dirname "$0")/.."
tools/install-deps.sh --tests
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The tuning build (search numbers as UCI options) compiles and lists its
# numbers in the form quillorn_tune reads.
cmake -S . -B build-tune -DCMAKE_BUILD_TYPE=Release -DQUILLORN_TUNE=ON -DQUILLORN_BENCH=OFF
cmake --build build-tune -j"$jobs" --target quillorn
tune_uci="$(printf 'uci\nquit\n' | build-tune/uci/quillorn)"
grep -q '^info string tunable LmrBase -\?[0-9]* ' <<<"$tune_uci" ||
  { echo "test.sh: the tuning build lists no tunables" >&2; exit 1; }

# Each libFuzzer harness for 20 seconds (clang, ASan and UBSan); tools/fuzz.sh
# with a longer time fuzzes deeper.
tools/fuzz.sh 20s

# The end-to-end tests (tests/uci, tests/stress) under ThreadSanitizer, the
# engine binary they start included, with a shorter stress run.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORN_SANITIZE=thread \
  -DQUILLORN_BENCH=OFF
cmake --build build-tsan -j"$jobs" --target quillorn_e2e_tests
# A Hash size beyond the machine's memory must fail as it does in a plain
# build (the engine reports it and keeps its table), not abort the sanitizer.
QUILLORN_STRESS_SEQUENCES=200 \
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1 \
  build-tsan/tests/stress/quillorn_e2e_tests

# Last, so that the run closes with the test runner's summary.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORN_SANITIZE=address,undefined \
  -DQUILLORN_BENCH=OFF
cmake --build build-asan -j"$jobs"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
