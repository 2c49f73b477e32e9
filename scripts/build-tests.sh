#!/bin/sh
# Installs what is missing and builds everything (tests and benchmarks) in build-tests (Debug),
# with the check that every source still compiles with clang among the tests.
# Shared by test.sh and test-stress.sh (sourced after deps and env, not run).
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=ON \
  -DQUORVANE_CLANG_CHECK=ON
cmake --build build-tests -j "$JOBS"
