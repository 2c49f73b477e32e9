#!/bin/sh
# Builds the tests with AddressSanitizer, UndefinedBehaviorSanitizer and leak detection
# (build-asan) and runs them headless under them. Not run by CI; run it before every resolve.
# Accepts ctest arguments, e.g. `./scripts/test-sanitized.sh -L usercenter` checks one area.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
. ./scripts/env.sh
if [ ! -f build-asan/CMakeCache.txt ]; then
  # Unoptimised with line tables: fast to build, reports name the line.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1"
fi
# No precompiled header: its bytes differ per build folder, and every object compiled against it
# would then be a compiler-cache miss in another checkout. Without it (and with env.sh keeping
# the folder out of the cache keys) a fresh clone builds from what any other checkout compiled.
cmake -S . -B build-asan -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCH=OFF -DQUORVANE_SCREEN_SWEEP=OFF \
  -DQUORVANE_PCH=OFF
# The test executables and what they link, nothing else (not the program itself).
cmake --build build-asan -j "$JOBS" -t quorvane_tests
export QT_QPA_PLATFORM=offscreen
# Full unwinding on every allocation: the system libraries have no frame pointers, so the fast
# unwinder stops inside them and a leak's stack would name neither our code nor the library
# that the suppressions are meant to match.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# The tests' own waits for an answer get four times as long (tests/support/AsyncTestSupport.h).
export QUORVANE_TEST_TIME_SCALE="${QUORVANE_TEST_TIME_SCALE:-4}"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/sanitizer-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd build-asan
# Half the cores run tests: under the sanitizers each test is several times slower and the media
# pipelines run threads of their own, so a full machine would push waits past their time limits.
ctest --output-on-failure -j "$(( JOBS > 1 ? JOBS / 2 : 1 ))" "$@"
