#!/usr/bin/env bash
# Configures and builds Pelmora into build/ (or the folder given as PELMORA_BUILD). PELMORA_SANITIZE=ON
# builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer, without the
# benchmarks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PELMORA_BUILD:-$root/build}"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${PELMORA_SANITIZE:-OFF}" = ON ]; then
  # Light optimisation keeps the sanitized build quick to make and its stacks readable.
  options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DPELMORA_SANITIZE=ON -DPELMORA_BENCH=OFF)
fi
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --parallel
