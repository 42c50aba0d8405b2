#!/bin/bash
# Started where /proc cannot be read (a sandbox, a chroot), by a name the shell found in PATH: the program still
# finds its own folder, so it reads the settings beside it and saves them, and its histories, there; nothing
# is written at the root. A mount namespace hides /proc, which only root may make: others skip.
set -euo pipefail

pelmora=${1:?usage: without_proc.sh PATH-TO-BUILT-Pelmora}
if [ "$(id -u)" -ne 0 ] || ! unshare -m sh -c 'mount -t tmpfs none /proc' 2>/dev/null; then
    echo "without_proc: skipped (hiding /proc needs root and mount namespaces)"
    exit 0
fi
for file in /CHEMINS.TXT /DOSSIERS.TXT; do
    if [ -e "$file" ]; then
        echo "without_proc: skipped ($file exists: a write there could not be told)"
        exit 0
    fi
done
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"
# A failing program could write at the root: what it wrote there goes with the rest.
trap 'rm -f /CHEMINS.TXT /DOSSIERS.TXT; cleanup' EXIT

start_x
install_copy "$pelmora"
start_window_manager
printf 'a' >"$work/a.txt"
printf '[OPTIONS]\nchk_OPEN=0\nFICHIER=avant\n' >"$app/Pelmora.INI"
printf 'ALPHA\r\n' >"$app/DOSSIERS.TXT"

# From the folder above the program's, with a relative PATH entry: the path the kernel is handed is relative.
(
    cd "$work"
    exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS -u DBUS_SESSION_BUS_ADDRESS \
        HOME="$home" PATH="app:$work/bin:$PATH" QT_QPA_PLATFORM=xcb \
        unshare -m sh -c 'mount -t tmpfs none /proc && [ ! -e /proc/self/exe ] && exec Pelmora "$1"' sh \
        "$work/a.txt" >"$work/pelmora.log" 2>&1
) &
pelmora_pid=$!
id=$(find_window "^Création de dossier") || fail "no main window appeared: $(cat "$work/pelmora.log")"
[ -z "$(windows_titled '^Pelmora$')" ] || fail "a box showed at start"
close_window "$id"
wait_pelmora 10 || fail "the program did not end at the close (a box?): $(cat "$work/pelmora.log")"
# A sanitized build reads its options and walks its threads for the leak check through /proc: without it, that
# check ends the program with 1 at its very end, once all it did is done. Any other report fails.
if ldd "$pelmora" 2>/dev/null | grep -q libasan && [ "$pelmora_code" -eq 1 ] &&
    grep -q '^==[0-9]*==LeakSanitizer has encountered a fatal error' "$work/pelmora.log" &&
    ! grep -q 'ERROR: AddressSanitizer\|runtime error' "$work/pelmora.log"; then
    pelmora_code=0
fi
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code: $(cat "$work/pelmora.log")"

# The settings were read (the name box showed the stored name, in capitals) and saved beside the program.
grep -qx 'FICHIER=AVANT' "$app/Pelmora.INI" || fail "the settings were not read and saved: $(cat "$app/Pelmora.INI")"
grep -qx 'chk_OPEN=0' "$app/Pelmora.INI" || fail "a stored option was lost: $(cat "$app/Pelmora.INI")"
[ -f "$app/CHEMINS.TXT" ] || fail "the created folders' history was not written beside the program"
[ "$(cat "$app/DOSSIERS.TXT")" = $'ALPHA\r' ] || fail "the names' history changed: $(cat "$app/DOSSIERS.TXT")"
for file in /CHEMINS.TXT /DOSSIERS.TXT; do
    [ ! -e "$file" ] || fail "$file was written at the root"
done
echo "without_proc: ok"
