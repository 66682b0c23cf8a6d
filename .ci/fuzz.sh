#!/usr/bin/env bash
# CI: builds the libFuzzer targets with clang and runs each of them for a
# bounded time (FUZZ_SECONDS, 60 by default; the three run side by side),
# starting from the seed corpora in fuzz/corpus/. Any finding (crash, leak,
# undefined behaviour, timeout, failed check) fails the script. Prints each
# target's executions per second and total executions.
#
# The build folder is <prefix>-fuzz; the prefix is "build" unless
# ARCWEAVE_BUILD_PREFIX says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix="${ARCWEAVE_BUILD_PREFIX:-build}"
seconds="${FUZZ_SECONDS:-60}"
dir="${prefix}-fuzz"
targets=(number_syntax point_line run_program)

fuzzer_runtime() {
  local lib
  lib="$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a 2>/dev/null || true)"
  [ -f "$lib" ] || lib="$(clang++ -print-resource-dir 2>/dev/null)/lib/linux/libclang_rt.fuzzer-x86_64.a"
  [ -f "$lib" ]
}

if ! command -v clang++ >/dev/null 2>&1 || ! fuzzer_runtime; then
  echo "[fuzz] installing clang and libFuzzer"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev >/dev/null
fi

mkdir -p "$dir"
log="$dir/ci-build.log"
if ! cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DARCWEAVE_FUZZ=ON -DBUILD_TESTING=OFF >"$log" 2>&1 ||
   ! cmake --build "$dir" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >>"$log" 2>&1; then
  echo "[fuzz] build FAILED; last lines of $log:"
  tail -n 30 "$log"
  exit 1
fi

# name -> longest input libFuzzer may make
declare -A max_len=([number_syntax]=6000 [point_line]=4096 [run_program]=4096)

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
work="$dir/fuzz-work"
rm -rf "$work"
mkdir -p "$work"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  "$dir/fuzz/fuzz_$target" "$work/$target/corpus" "fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" \
    >"$work/$target/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log" | tail -n 1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$target/log" | tail -n 1)"
  if [ "$status" -eq 0 ]; then
    echo "[fuzz] $target: ${rate:-?} executions/s, ${runs:-?} executions in ${seconds} s, no findings"
  else
    echo "[fuzz] $target: FINDING (exit $status) after ${runs:-?} executions; artifacts:"
    ls -1 "$work/$target/artifacts/" | sed 's/^/    /'
    grep -E 'ERROR|runtime error|SUMMARY|whole program:|point lines:|number syntax:|Test unit written' \
      "$work/$target/log" | head -n 20
    failed=1
  fi
done
rm -rf "$TMPDIR"
exit "$failed"
