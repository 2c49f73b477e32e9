#!/bin/sh
# Installs what is missing and builds everything (tests and benchmarks) in build-tests (Debug).
# Shared by test.sh and test-stress.sh (sourced after deps and env, not run).
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=ON
cmake --build build-tests -j "$JOBS"
