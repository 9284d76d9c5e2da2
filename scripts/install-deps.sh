#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running Belvane need.
set -euo pipefail
packages=(
  qt6-base-dev qt6-websockets-dev qt6-svg-dev qtkeychain-qt6-dev libsecret-1-0
  qcoro-qt6-dev libboost-json1.81-dev libqrencode-dev pkg-config
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  cmake ninja-build g++ ccache lld libbenchmark-dev libzbar-dev
  xvfb xauth x11-utils dbus dbus-bin dbus-x11 gnome-keyring libsecret-tools imagemagick unzip zip faketime
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
