#!/bin/sh
# Installs what is missing, builds everything (tests and benchmarks) and runs every test
# headless.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
. ./scripts/env.sh
. ./scripts/build-tests.sh
export QT_QPA_PLATFORM=offscreen
cd build-tests
ctest --output-on-failure -j "$JOBS" "$@"
