#!/usr/bin/env bash
# Runs the whole suite several times on a machine kept busy on purpose: a CPU load of its own
# on every core, and ctest running twice as many tests at once as there are cores. A test that
# fails only here waits for time instead of for its condition. Not run by CI.
#
#   ./scripts/test-stress.sh            three stressed runs of every test
#   ./scripts/test-stress.sh 5 -L tutor five runs of one area (arguments after the count go to ctest)
#
# Prints which tests failed in which run with their failure lines; the whole output of run N is
# kept in build-tests/stress/run-N.log. Exits non-zero when any run failed.
set -eu
cd "$(dirname "$0")/.."
runs=3
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
  runs=$1
  shift
fi
./scripts/deps.sh
. ./scripts/env.sh
. ./scripts/build-tests.sh
export QT_QPA_PLATFORM=offscreen

# The load stops with this script, however it ends; its own time limit is a backstop for a
# script killed without a chance to clean up.
stress-ng --cpu "$JOBS" --timeout 4h --quiet &
load=$!
stop_load() { kill "$load" 2>/dev/null || true; wait "$load" 2>/dev/null || true; }
trap stop_load EXIT
trap 'stop_load; exit 130' INT TERM

logs=build-tests/stress
mkdir -p "$logs"
failed_runs=0
for run in $(seq 1 "$runs"); do
  log="$logs/run-$run.log"
  echo "== stressed run $run of $runs (load on $JOBS cores, ctest -j $((JOBS * 2)))"
  # The clang check has no timing of its own to upset; it only gives the suite minutes.
  if (cd build-tests && ctest --output-on-failure -LE clang -j "$((JOBS * 2))" "$@") >"$log" 2>&1; then
    grep -E '^[0-9]+% tests passed' "$log" || true
    continue
  fi
  failed_runs=$((failed_runs + 1))
  grep -E '^[0-9]+% tests passed' "$log" || true
  echo "-- failed in run $run:"
  sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' || true
  echo "-- failure lines of run $run:"
  grep -E '^(FAIL!|XPASS|QFATAL)|^\s+Loc: |Subprocess aborted|\*\*\*Timeout|Segmentation fault|^[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*' "$log" || true
done
echo "== $failed_runs of $runs stressed runs failed"
[[ $failed_runs -eq 0 ]]
