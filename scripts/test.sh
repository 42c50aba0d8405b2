#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, window and end-to-end).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
cd "${PELMORA_BUILD:-$root/build}"
ctest --output-on-failure --parallel "$(nproc)"
