#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the app need, then
# configures and builds everything into ./build. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format clang libclang-rt-14-dev
  qt6-base-dev qt6-declarative-dev qt6-httpserver-dev qt6-websockets-dev
  qt6-webview-dev qml6-module-qtwebview qml6-module-qtwebengine qt6-webview-plugins
  qt6-multimedia-dev qml6-module-qtmultimedia
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtqml-workerscript
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qt6-svg-dev
  libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev qtkeychain-qt6-dev
  postgresql postgresql-common
  libmp3lame-dev libqrencode-dev libsodium-dev libgl-dev
  libjpeg-turbo-progs
  lame gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-noto-cjk fonttools
  dbus gnome-keyring libsecret-tools
  at-spi2-core python3-pyatspi xvfb
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing Debian packages: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ...) or install sudo, then run this again." >&2
      exit 1
    fi
    SUDO="sudo"
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build build -j"$(nproc)"
