#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, window and end-to-end); then builds the same
# code with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs every test again, under the
# POSIX locale.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"
(cd "${PELMORA_BUILD:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)")

sanitized="${PELMORA_SANITIZE_BUILD:-$root/build-asan}"
PELMORA_BUILD="$sanitized" PELMORA_SANITIZE=ON "$root/scripts/build.sh"
# Leaks are checked at every exit, the program's in the end-to-end scripts too; the suppressions are compiled
# into the sanitized build. This pass runs under the POSIX locale (LANG and LC_* unset, as `su - user` gives),
# so that the tests meet a locale that is not UTF-8 on every run.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=print_suppressions=0
unset LANG LANGUAGE $(compgen -e | grep '^LC_' || true)
(cd "$sanitized" && ctest --output-on-failure --parallel "$(nproc)")
