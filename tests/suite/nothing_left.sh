#!/bin/bash
# The tests leave nothing behind, even for a user without XDG_RUNTIME_DIR (as `su -` gives): a test
# executable and an end-to-end script that runs the program (as "nobody" when root) are run without it, with
# a temporary folder and a home folder of their own, which must be empty afterwards.
set -euo pipefail

usage='usage: nothing_left.sh PATH-TO-BUILT-Pelmora TEST-EXECUTABLE END-TO-END-SCRIPT'
pelmora=${1:?$usage}
test_executable=${2:?$usage}
script=${3:?$usage}
work=$(mktemp -d)
trap 'chmod -R u+rwX "$work" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# Each is run in turn and checked; the temporary folder is open to others as /tmp is, for the script lets
# "nobody" into its own folder there.
mkdir -m 1777 "$work/tmp"
mkdir "$work/home"
chmod 755 "$work"
check() {
    local name=$1
    shift
    env -u XDG_RUNTIME_DIR TMPDIR="$work/tmp" HOME="$work/home" "$@" >"$work/log" 2>&1 ||
        fail "$name failed: $(tail -n 20 "$work/log")"
    left=$(find "$work/tmp" "$work/home" -mindepth 1 -maxdepth 1)
    [ -z "$left" ] || fail "$name left behind: $left"
}
check "$(basename "$test_executable")" "$test_executable"
check "$(basename "$script")" bash "$script" "$pelmora"
echo "nothing_left: ok"
