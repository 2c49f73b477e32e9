#!/bin/sh
# Installs what is missing, builds the application and starts it. Without a display it
# starts inside a virtual X server.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
. ./scripts/env.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF
cmake --build build --target Quorvane -j "$JOBS"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ./build/bin/Quorvane "$@"
fi
exec ./build/bin/Quorvane "$@"
