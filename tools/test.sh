#!/usr/bin/env bash
# The whole test run, as CI runs it after tools/setup.sh:
#   1. the test suite of the normal build (build/);
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (clang, in
#      build-asan/, which also holds the fuzz targets), where any sanitizer report fails a test;
#   3. every fuzz target for a bounded time (TAV_FUZZ_SECONDS, 60 by default), all at once.
# Each step runs even when an earlier one failed; the script fails when any of them did.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
failed=()

echo "== test suite (build/)"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs" || failed+=("test suite")

echo "== test suite with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
if CC=clang CXX=clang++ cmake -S "$here" -B "$here/build-asan" -G Ninja -DTAV_SANITIZE=ON -DTAV_FUZZ=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null &&
   cmake --build "$here/build-asan" -j "$jobs"; then
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" || failed+=("sanitizer test suite")
else
  failed+=("sanitizer build")
fi

echo "== fuzzing, ${TAV_FUZZ_SECONDS:-60} s per target"
"$here/tools/fuzz.sh" "${TAV_FUZZ_SECONDS:-60}" || failed+=("fuzzing")

if (( ${#failed[@]} )); then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "all tests passed"
