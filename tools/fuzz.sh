#!/usr/bin/env bash
# tools/fuzz.sh SECONDS: builds the fuzz targets (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan/ or $TAV_ASAN_BUILD) and runs every target for SECONDS
# seconds, all at the same time, each from its seed corpus and what earlier runs found. Prints
# the runs and the findings of each target; a finding (a crash, a leak, a sanitizer report, a
# round trip that changed a value, a time-out) is kept under build-asan/fuzz/findings/TARGET/ and
# copied into fuzz/regressions/TARGET/, which the test suite replays (commit it with the fix).
# Exits with 1 when there was a finding.
set -euo pipefail
seconds=${1:?usage: tools/fuzz.sh SECONDS}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TAV_ASAN_BUILD:-$here/build-asan}
targets=(id3v2 mp3info id3v1 playlist ini conversions)

if ! grep -q '^TAV_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DTAV_FUZZ=ON -DTAV_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
fi
cmake --build "$build" --target fuzzers -j "$(nproc)" >/dev/null

fuzz=$build/fuzz
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/tools/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The files the inputs become live in memory where the system has a memory file system.
scratch_root=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && scratch_root=/dev/shm
export TAV_FUZZ_SCRATCH=$(mktemp -d "$scratch_root/tav-fuzz.XXXXXX")
trap 'rm -rf "$TAV_FUZZ_SCRATCH"' EXIT

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$fuzz/corpus/$t"
  rm -rf "$fuzz/findings/$t"
  mkdir -p "$fuzz/findings/$t"
  corpora=("$fuzz/corpus/$t" "$fuzz/seeds/$t")
  [[ -d "$here/fuzz/regressions/$t" ]] && corpora+=("$here/fuzz/regressions/$t")
  "$fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$fuzz/findings/$t/" "${corpora[@]}" >"$fuzz/findings/$t.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || true
done

total=0
printf '%-12s %12s %9s\n' target runs findings
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$fuzz/findings/$t.log" | grep -o '[0-9]*$' || true)
  found=$(find "$fuzz/findings/$t" -type f | wc -l)
  # A target that ended without its statistics did not run through: that counts too.
  [[ -z $runs ]] && found=$((found + 1))
  total=$((total + found))
  printf '%-12s %12s %9s\n' "$t" "${runs:-?}" "$found"
  if (( found )); then
    grep -m1 -E 'FINDING|ERROR: |SUMMARY: |runtime error' "$fuzz/findings/$t.log" | sed 's/^/    /' || true
    find "$fuzz/findings/$t" -type f | sed 's/^/    /'
    mkdir -p "$here/fuzz/regressions/$t"
    find "$fuzz/findings/$t" -type f -exec cp -n {} "$here/fuzz/regressions/$t/" \;
  fi
done
if (( total )); then
  echo "fuzzing: $total finding(s); logs in $fuzz/findings/; the inputs are copied into fuzz/regressions/"
  exit 1
fi
echo "fuzzing: no findings"
