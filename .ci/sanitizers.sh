#!/usr/bin/env bash
# CI: the whole test suite, golden cases included, in two more builds: one
# with AddressSanitizer and UndefinedBehaviorSanitizer, one unoptimised, so
# that the golden bytes are shown to hold whatever the optimisation level.
#
# Build folders are <prefix>-asan and <prefix>-O0; the prefix is "build"
# unless ARCWEAVE_BUILD_PREFIX says otherwise. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix="${ARCWEAVE_BUILD_PREFIX:-build}"
jobs="$(nproc)"
# Any sanitizer report ends the process with a failure, leaks included.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=0

# name, ctest's extra arguments, then the configure arguments
run_suite() {
  local name="$1" select="$2"
  shift 2
  local dir="${prefix}-${name}"
  local log="${dir}/ci-suite.log"
  local started=$SECONDS
  mkdir -p "$dir"
  if ! cmake -S . -B "$dir" "$@" >"$log" 2>&1 || ! cmake --build "$dir" -j"$jobs" >>"$log" 2>&1; then
    echo "[$name] build FAILED; last lines of $log:"
    tail -n 30 "$log"
    failed=1
    return
  fi
  # shellcheck disable=SC2086
  if ctest --test-dir "$dir" -j"$jobs" --output-on-failure $select >>"$log" 2>&1; then
    echo "[$name] $(grep -E 'tests passed' "$log" | tail -n 1) ($((SECONDS - started)) s)"
  else
    echo "[$name] tests FAILED; failures from $log:"
    grep -E '^[[:space:]]+[0-9]+ - |tests passed|Failed|ERROR|runtime error|Sanitizer' "$log" | head -n 60
    failed=1
  fi
}

# The soak's memory bound is the program's own, not the sanitizers' shadow
# memory, and under them it would take minutes: the unoptimised build runs it.
run_suite asan "-LE soak" -DCMAKE_BUILD_TYPE=Debug -DARCWEAVE_SANITIZE=ON -DARCWEAVE_REQUIRE_GTEST=ON
run_suite O0 "" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g" -DARCWEAVE_REQUIRE_GTEST=ON

exit "$failed"
