#!/bin/bash
# Start-up of the built program under a private X server: with two files the window comes up with its title
# and Alt+F4 ends the program cleanly; with none, the refusal box shows, Enter dismisses it, the program
# ends with 0 and writes nothing beside itself.
set -euo pipefail

pelmora=${1:?usage: startup.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
printf 'a' >"$work/a.txt"
printf 'b' >"$work/b.txt"

start_window_manager

start_pelmora "$work/a.txt" "$work/b.txt"
id=$(find_window "Création de dossier") || fail "no main window appeared: $(cat "$work/pelmora.log")"
title=$(window_title "$id")
[ "$title" = "Création de dossier ***{:- 22.6.5" ] || fail "window title is '$title'"
close_window "$id"
wait_pelmora 20 || fail "the program did not end after the close"
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code after the close"
[ -f "$app/Pelmora.INI" ] || fail "the close did not save the settings"
[ -f "$work/a.txt" ] && [ -f "$work/b.txt" ] || fail "the close moved a file"
[ -z "$(ls -A "$home/Desktop")" ] || fail "the close made a folder on the desktop"

# Without files: the refusal box, then the end, and no file written beside the executable.
rm -f "$app"/*.INI "$app"/*.TXT
start_pelmora
box=$(find_window "^Pelmora$") || fail "no refusal box appeared: $(cat "$work/pelmora.log")"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
wait_pelmora 20 || fail "the program did not end after the refusal box"
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code after the refusal"
left=$(find "$app" -mindepth 1 ! -name Pelmora)
[ -z "$left" ] || fail "files written beside the executable: $left"
echo "startup: ok"
