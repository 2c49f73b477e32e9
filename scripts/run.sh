#!/bin/sh
# Installs what is missing, builds the application and starts it. Without a display it
# starts inside a virtual X server.
#
# Without an API server configured (no api_host in the settings file, no QUORVANE_API_HOST),
# it starts the sample server beside the application and gives the application this run's
# secrets, a database password and a profile folder of its own: the learner's real settings,
# data and keyring are neither read nor written. The folder goes when the application ends.
set -eu
cd "$(dirname "$0")/.."
./scripts/deps.sh
. ./scripts/env.sh

settings="${XDG_CONFIG_HOME:-$HOME/.config}/Quorvane/settings.ini"
sample=1
if [ -n "${QUORVANE_API_HOST:-}" ] ||
   grep -Eq '^[[:space:]]*api_host[[:space:]]*=[[:space:]]*[^[:space:]]' "$settings" 2>/dev/null; then
  sample=0
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCH=OFF
if [ "$sample" = 0 ]; then
  cmake --build build --target Quorvane -j "$JOBS"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" ./build/bin/Quorvane "$@"
  fi
  exec ./build/bin/Quorvane "$@"
fi

cmake --build build --target Quorvane quorvane_sample_server -j "$JOBS"
profile="$(mktemp -d "${TMPDIR:-/tmp}/quorvane-sample.XXXXXX")"
server=""
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$profile"
}
trap finish EXIT
trap 'exit 130' INT TERM

secret() { LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c "$1"; }
QUORVANE_SIGN_SALT="$(secret 27)"
QUORVANE_RESPONSE_KEY="$(secret 16)"
QUORVANE_RESPONSE_IV="$(secret 16)"
export QUORVANE_SIGN_SALT QUORVANE_RESPONSE_KEY QUORVANE_RESPONSE_IV

./build/bin/quorvane_sample_server >"$profile/server.log" 2>&1 &
server=$!
address=""
tries=0
while [ -z "$address" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 100 ]; then
    cat "$profile/server.log" >&2
    echo "run.sh: the sample server did not start" >&2
    exit 1
  fi
  sleep 0.1
  tries=$((tries + 1))
  address="$(sed -n 's/^sample server: address //p' "$profile/server.log")"
done
login="$(sed -n 's/^sample server: login //p' "$profile/server.log")"
echo "No API server is configured: the application uses the sample server at $address"
echo "Log in with $login (any phone number takes that code)."
echo "Its secrets and data are this run's only (profile folder $profile, removed at the end)."

QUORVANE_API_HOST="$address"
QUORVANE_DATABASE_PASSWORD="$(secret 24)"
XDG_CONFIG_HOME="$profile/config"
XDG_DATA_HOME="$profile/data"
XDG_CACHE_HOME="$profile/cache"
XDG_STATE_HOME="$profile/state"
export QUORVANE_API_HOST QUORVANE_DATABASE_PASSWORD XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"

# The login token goes to the system keyring; a session bus of its own (or none) keeps the
# learner's keyring out of this run, so the token lives in memory only.
if command -v dbus-run-session >/dev/null 2>&1; then
  bus="dbus-run-session --"
else
  DBUS_SESSION_BUS_ADDRESS="unix:path=$profile/no-bus"
  export DBUS_SESSION_BUS_ADDRESS
  bus=""
fi
status=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # shellcheck disable=SC2086
  $bus xvfb-run -a -s "-screen 0 1920x1080x24" ./build/bin/Quorvane "$@" || status=$?
else
  # shellcheck disable=SC2086
  $bus ./build/bin/Quorvane "$@" || status=$?
fi
exit "$status"
