#!/bin/sh
# Installs every Debian package the build, the application and the tests need.
# Only what is missing is fetched; a machine that has everything skips apt entirely.
set -eu
PACKAGES="build-essential cmake ninja-build ccache pkg-config git clang-14
qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-pdf-dev qt6-speech-dev qt6-declarative-dev
qt6-image-formats-plugins qt6-qpa-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
qtkeychain-qt6-dev libsqlcipher-dev nlohmann-json3-dev libssl-dev libqrencode-dev
fonts-noto-cjk fonts-inter xvfb xauth sox lame espeak-ng stress-ng python3"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
fi
