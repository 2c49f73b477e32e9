#!/bin/sh
# Installs what is missing, builds everything (tests and benchmarks) and runs every test
# headless.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
. ./scripts/env.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=ON
cmake --build build-tests -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
cd build-tests
ctest --output-on-failure -j "$JOBS" "$@"
