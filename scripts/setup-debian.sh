#!/usr/bin/env bash
# Installs what building, running and testing Pelmora needs on Debian 12 (as root, or through sudo).
set -euo pipefail

packages=(
  g++ cmake ninja-build pkgconf
  qt6-base-dev qt6-translations-l10n libglib2.0-dev libglib2.0-bin libxcb1-dev
  libgtest-dev
  fonts-wine fonts-liberation
  xvfb xdotool xauth openbox x11-utils xclip locales
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  # Said before sudo is asked, so that a refusal (not in sudoers, a wrong password) still leaves the user
  # knowing what to install.
  printf '%s: these packages are missing: %s\n' "$(basename "$0")" "${missing[*]}" >&2
  printf 'To install them, run as root:\n' >&2
  printf '  apt-get update && apt-get install --no-install-recommends %s\n' "${missing[*]}" >&2
  if ! command -v sudo >/dev/null; then
    printf 'There is no sudo here: run that as root, then try again.\n' >&2
    exit 1
  fi
  printf 'Asking sudo to install them now.\n' >&2
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
