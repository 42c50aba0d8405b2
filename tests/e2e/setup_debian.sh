#!/bin/bash
# The set-up run by a user who is not root, on a system without sudo, with packages missing: it names the
# missing packages, says to install them as root, and fails. It never installs anything itself.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# The copy is the one run: an unprivileged user may not reach the checkout. The PATH holds no sudo, and
# dpkg-query answers that nothing is installed.
cp "$root/scripts/setup-debian.sh" "$work/setup-debian.sh"
mkdir "$work/bin"
for tool in bash grep id basename; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod 755 "$work/bin/dpkg-query" "$work/setup-debian.sh"

user=()
[ "$(id -u)" -ne 0 ] || user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
status=0
"${user[@]}" env -i PATH="$work/bin" "$work/setup-debian.sh" >"$work/out" 2>&1 || status=$?

fail() {
    printf 'FAIL: %s\n--- its output:\n%s\n' "$1" "$(cat "$work/out")" >&2
    exit 1
}
[ "$status" -eq 1 ] || fail "exit status $status, 1 expected"
grep -q 'missing: .*g++ .*xvfb' "$work/out" || fail "the missing packages are not named"
grep -q 'as root' "$work/out" || fail "it does not say to run the install as root"
grep -q 'apt-get install .*xdotool' "$work/out" || fail "it does not give the install command"
echo "setup_debian: ok"
