#!/bin/sh
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (build-fuzz) and runs each for the given time, starting from its seed corpus in fuzz/corpus/.
# Not run by CI: it takes a while.
#
#   ./scripts/fuzz.sh [seconds per target, default 600] [target ...]
#
# FUZZ_PARALLEL (default 2) targets run at once. For each target it prints the executions, the
# coverage reached and the findings; a finding's input is kept in build-fuzz/findings/<target>/
# and the run ends with a non-zero status. New inputs that reach new code go to
# build-fuzz/corpus/<target>/, never into the seed corpus.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
# The fuzz build's own compiler and runtime.
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || \
    { DEBIAN_FRONTEND=noninteractive apt-get update -qq && apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev; break; }
done
. ./scripts/env.sh
SECONDS_EACH="${1:-600}"
[ $# -gt 0 ] && shift
PARALLEL="${FUZZ_PARALLEL:-2}"
BUILD=build-fuzz

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  # Optimised a little with line tables: fast enough to fuzz, reports still name the line.
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link" \
    -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF
fi
targets="$*"
if [ -z "$targets" ]; then
  targets="$(for f in fuzz/fuzz_*.cpp; do basename "$f" .cpp; done)"
fi
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$JOBS" -t $targets

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

run_one() {
  name="$1"
  corpus="$BUILD/corpus/$name"
  findings="$BUILD/findings/$name"
  log="$BUILD/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$BUILD/logs"
  seeds=""
  [ -d "fuzz/corpus/$name" ] && seeds="fuzz/corpus/$name"
  # -max_len: the answers that matter are small; deep nesting needs more, so allow 64 kB.
  # shellcheck disable=SC2086
  "$BUILD/fuzz/$name" -max_total_time="$SECONDS_EACH" -max_len=65536 -timeout=25 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" $seeds >"$log" 2>&1 || true
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
  found="$(find "$findings" -type f | wc -l)"
  printf '%-28s executions %-10s coverage %-6s features %-7s findings %s\n' \
    "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$found"
}

status=0
running=0
for name in $targets; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$PARALLEL" ]; then
    wait
    running=0
  fi
done
wait
for name in $targets; do
  if [ -n "$(find "$BUILD/findings/$name" -type f 2>/dev/null)" ]; then
    echo "findings of $name (see $BUILD/logs/$name.log):"
    find "$BUILD/findings/$name" -type f
    status=1
  fi
done
exit "$status"
