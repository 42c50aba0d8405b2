#!/usr/bin/env bash
# Installs what building, running and testing Pelmora needs on Debian 12 (as root, or through sudo).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkgconf
  qt6-base-dev qt6-translations-l10n libglib2.0-dev libglib2.0-bin libxcb1-dev
  libgtest-dev
  fonts-wine fonts-liberation
  xvfb xdotool xauth openbox x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
