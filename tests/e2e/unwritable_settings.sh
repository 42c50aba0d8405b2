#!/bin/bash
# A program folder that its user cannot write, as a system-wide install is: the settings load, and each
# close shows one box naming what could not be saved, then the program ends with 0 and no file moved.
# Root writes anywhere, so as root the program runs as the unprivileged user "nobody".
set -euo pipefail

pelmora=${1:?usage: unwritable_settings.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
printf 'a' >"$work/a.txt"
printf '[OPTIONS]\nchk_OPEN=0\nFICHIER=avant\n' >"$app/Pelmora.INI"
start_window_manager

if [ "$(id -u)" -eq 0 ]; then
    nobody=("${as_nobody[@]}")
    pelmora_runner=("${nobody[@]}")
    chmod 755 "$work"
    chown -R 65534:65534 "$home"
else
    nobody=()
fi
chmod a+r "$work/a.txt" "$app/Pelmora.INI"
chmod 555 "$app"
! "${nobody[@]}" touch "$app/probe" 2>/dev/null || fail "the program folder is writable by its user"

# Counts the program's boxes (titled with the program's name) now on the screen.
boxes_shown() {
    windows_titled '^Pelmora$' | wc -l
}

# Two runs: every start can be left, not only the first.
for run in 1 2; do
    start_pelmora "$work/a.txt"
    id=$(find_window "Création de dossier") || fail "no main window appeared: $(cat "$work/pelmora.log")"
    close_window "$id"
    box=$(find_window '^Pelmora$') || fail "no box after close $run: $(cat "$work/pelmora.log")"
    sleep 0.5
    [ "$(boxes_shown)" -eq 1 ] || fail "$(boxes_shown) boxes after close $run"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_pelmora 20 || fail "the program is still running after the box of close $run"
    [ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code after close $run"
done
[ -f "$work/a.txt" ] || fail "a close moved the file"
[ "$(ls -A "$app" | tr '\n' ' ')" = "Pelmora Pelmora.INI " ] || fail "files appeared: $(ls -A "$app")"
grep -qx 'FICHIER=avant' "$app/Pelmora.INI" || fail "the settings file changed"
echo "unwritable_settings: ok"
