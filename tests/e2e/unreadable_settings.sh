#!/bin/bash
# A settings file its user may not read: the start says so in a box before the window shows, and the file is
# never written over in that run, not even once it can be read again, so the values it holds stay; the close
# names it in one box, writes the histories, and the program ends with 0. Root reads any file, so as root
# the program runs as the unprivileged user "nobody".
set -euo pipefail

pelmora=${1:?usage: unreadable_settings.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
printf 'a' >"$work/a.txt"
ini=$app/Pelmora.INI
printf '[OPTIONS]\nchk_OPEN=0\nFICHIER=avant\n' >"$ini"
cp "$ini" "$work/stored.INI"
start_window_manager

if [ "$(id -u)" -eq 0 ]; then
    nobody=("${as_nobody[@]}")
    pelmora_runner=("${nobody[@]}")
    chmod 755 "$work"
    chown -R 65534:65534 "$home" "$app"
else
    nobody=()
fi
chmod a+r "$work/a.txt"
chmod 0200 "$ini"
! "${nobody[@]}" cat "$ini" >/dev/null 2>&1 || fail "the settings file is readable by the program's user"

# Answers the one box of the program now on the screen, titled with its name; fails when there is none or more.
answer_box() {
    local box
    box=$(find_window '^Pelmora$') || fail "no box $1: $(cat "$work/pelmora.log")"
    sleep 0.5
    [ "$(windows_titled '^Pelmora$' | wc -l)" -eq 1 ] || fail "more than one box $1"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    xdotool key Return
}

start_pelmora "$work/a.txt"
answer_box "at start"
id=$(find_window "Création de dossier") || fail "no main window appeared: $(cat "$work/pelmora.log")"
# The file can be read again before the close: the defaults the window shows must still not replace it.
chmod 0600 "$ini"
close_window "$id"
answer_box "at the close"
wait_pelmora 20 || fail "the program is still running after the box of the close"
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code"
cmp -s "$ini" "$work/stored.INI" || fail "the settings file was written over: $(cat "$ini")"
[ -f "$app/CHEMINS.TXT" ] && [ -f "$app/DOSSIERS.TXT" ] || fail "the histories were not written: $(ls -A "$app")"
[ -f "$work/a.txt" ] || fail "the close moved the file"
echo "unreadable_settings: ok"
