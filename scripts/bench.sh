#!/bin/sh
# Builds the benchmarks optimised (RelWithDebInfo, in build-bench), runs them headless and prints
# one table of every figure with its reference from the same run, the ratio and the goal.
# Run by hand, never by CI: the figures mean something only on a quiet machine.
#
#   scripts/bench.sh                      build and run every bench
#   scripts/bench.sh batch_remove chat_list   only these (names without the bench_ prefix)
#
# Environment: BENCH_BUILD_DIR (default build-bench), BENCH_JOBS (default: all cores),
# BENCH_TIMEOUT seconds per bench (default 900). Each bench's whole output is kept in
# <build dir>/bench-logs/<bench>.log.
set -eu

cd "$(dirname "$0")/.."
. ./scripts/env.sh

build="${BENCH_BUILD_DIR:-build-bench}"
jobs="${BENCH_JOBS:-$JOBS}"
limit="${BENCH_TIMEOUT:-900}"

if [ "$#" -gt 0 ]; then
    names="$*"
else
    names=$(for source in bench/bench_*.cpp; do basename "$source" .cpp | sed 's/^bench_//'; done)
fi
targets=$(for name in $names; do printf 'bench_%s ' "$name"; done)

# The benches against the loopback fakes link the tests' support library, so the tests are
# configured (only the bench targets are built).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_TESTS=ON \
    -DQUORVANE_BUILD_BENCH=ON >/dev/null
# shellcheck disable=SC2086 # one word per target
cmake --build "$build" -j "$jobs" --target $targets

logs="$build/bench-logs"
mkdir -p "$logs"
rows="$logs/rows.txt"
: >"$rows"

for name in $names; do
    program="$build/bench/bench_$name"
    log="$logs/bench_$name.log"
    echo "running bench_$name" >&2
    status=0
    if [ "$name" = startup ] && command -v xvfb-run >/dev/null 2>&1; then
        # Start-up is measured against a real X server: offscreen skips the costs it compares.
        env -u QT_QPA_PLATFORM timeout "$limit" xvfb-run -a -s "-screen 0 1280x900x24" "$program" >"$log" 2>&1 || status=$?
    else
        QT_QPA_PLATFORM=offscreen timeout "$limit" "$program" >"$log" 2>&1 || status=$?
    fi
    if grep -q '^bench-row | ' "$log"; then
        grep '^bench-row | ' "$log" >>"$rows"
    fi
    if [ "$status" -ne 0 ]; then
        echo "bench-row | $name | (the bench ended with status $status, see $log) | failed | - | - | - | -" >>"$rows"
    fi
done

echo
{
    echo "bench | figure | value | reference | ratio | goal | met"
    sed 's/^bench-row | //' "$rows"
} | column -t -s '|' -o '|'
