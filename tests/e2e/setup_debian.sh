#!/bin/bash
# The set-up run by a user who is not root, with packages missing, on a system without sudo and on one
# whose sudo refuses (not in sudoers, a wrong password): either way it names the missing packages and the
# command to install them as root, and fails. It never installs anything itself.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# The copy is the one run: an unprivileged user may not reach the checkout. dpkg-query answers that nothing
# is installed, and there is no apt-get to reach but through sudo.
cp "$root/scripts/setup-debian.sh" "$work/setup-debian.sh"
mkdir "$work/bin" "$work/with-sudo"
for tool in bash grep id basename; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
# A sudo that refuses as a user missing from sudoers is told.
printf '#!/bin/sh\necho "$(id -un) is not in the sudoers file." >&2\nexit 1\n' \
    >"$work/with-sudo/sudo"
chmod 755 "$work/bin/dpkg-query" "$work/with-sudo/sudo" "$work/setup-debian.sh"

user=()
[ "$(id -u)" -ne 0 ] || user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

failures=0
# Runs the set-up with the PATH given and checks what it says.
check_setup() {
    local case=$1 path=$2 status=0 problem=
    "${user[@]}" env -i PATH="$path" "$work/setup-debian.sh" >"$work/out" 2>&1 || status=$?
    if [ "$status" -ne 1 ]; then
        problem="exit status $status, 1 expected"
    elif ! grep -q 'missing: .*g++ .*xvfb' "$work/out"; then
        problem="the missing packages are not named"
    elif ! grep -q 'as root' "$work/out"; then
        problem="it does not say to run the install as root"
    elif ! grep -q 'apt-get install .*xdotool' "$work/out"; then
        problem="it does not give the install command"
    fi
    if [ -n "$problem" ]; then
        printf 'FAIL (%s): %s\n--- its output:\n%s\n' "$case" "$problem" "$(cat "$work/out")" >&2
        failures=$((failures + 1))
    fi
}

check_setup "no sudo" "$work/bin"
check_setup "sudo refuses" "$work/with-sudo:$work/bin"
if ! grep -q 'not in the sudoers file' "$work/out"; then
    printf 'FAIL (sudo refuses): sudo was not asked\n' >&2
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "setup_debian: ok"
