#!/usr/bin/env bash
# Installs what is missing, builds, and starts Pelmora on the files given.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
exec "${PELMORA_BUILD:-$root/build}/app/Pelmora" "$@"
