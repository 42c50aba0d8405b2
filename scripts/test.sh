#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, window and end-to-end); then builds the same
# code with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs every test again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
(cd "${PELMORA_BUILD:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)")

sanitized="${PELMORA_SANITIZE_BUILD:-$root/build-asan}"
PELMORA_BUILD="$sanitized" PELMORA_SANITIZE=ON "$root/scripts/build.sh"
# Leaks are checked at every exit, the program's in the end-to-end scripts too; the one suppression is
# for the desktop bus library, whose connection lives until the process ends.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
(cd "$sanitized" && ctest --output-on-failure --parallel "$(nproc)")
