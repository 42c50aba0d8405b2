#!/bin/bash
# Settings across two runs of the built program under a private X server: the first run, with a name typed,
# a window moved and then closed, writes the settings file with its nine keys and both histories; the second
# run brings the name, the place, the options and the placement back, and its close saves the same values.
set -euo pipefail

pelmora=${1:?usage: settings.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
printf 'a' >"$work/a.txt"
printf 'b' >"$work/b.txt"
start_window_manager

# The value of a key of the settings file, or "<none>".
ini_value() {
    local line
    line=$(grep -m 1 "^$1=" "$app/Pelmora.INI" | tr -d '\r') || {
        echo "<none>"
        return 0
    }
    echo "${line#*=}"
}

# First run: a name typed into the name box, which has the focus, and the window moved.
start_pelmora "$work/a.txt" "$work/b.txt"
id=$(find_window "Création de dossier") || fail "no main window appeared: $(cat "$work/pelmora.log")"
xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
xdotool type --delay 20 "devis"
xdotool windowmove --sync "$id" 200 150 2>/dev/null || xdotool windowmove "$id" 200 150
sleep 0.5
close_window "$id"
wait_pelmora 20 || fail "the first run did not end after the close"
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code after the first close"

[ -f "$app/Pelmora.INI" ] || fail "the first close wrote no settings file"
keys=$(grep '=' "$app/Pelmora.INI" | tr -d '\r' | cut -d= -f1 | tr '\n' ' ')
[ "$keys" = "Form1 chk_SAME chk_OPEN chk_PREFIX chk_Confirm chk_TRierDossier chk_SORT FICHIER DOSSIER " ] ||
    fail "the settings file holds the keys: $keys"
[ "$(ini_value FICHIER)" = "DEVIS" ] || fail "FICHIER is '$(ini_value FICHIER)', not the typed name in capitals"
[ "$(ini_value DOSSIER)" = "$home/Desktop/" ] || fail "DOSSIER is '$(ini_value DOSSIER)', not the desktop"
[ -f "$app/DOSSIERS.TXT" ] || fail "the first close wrote no DOSSIERS.TXT"
[ -f "$app/CHEMINS.TXT" ] || fail "the first close wrote no CHEMINS.TXT"
[ -f "$work/a.txt" ] && [ -f "$work/b.txt" ] || fail "the close moved a file"
placement=$(ini_value Form1)
IFS=: read -r left top width height <<<"$placement"
[ "$width" -gt 0 ] && [ "$height" -gt 0 ] || fail "the stored placement '$placement' has no size"
[ "$left" -gt 0 ] && [ "$top" -gt 0 ] || fail "the stored placement '$placement' is not where the window was moved"
cp "$app/Pelmora.INI" "$work/first.INI"

# Second run: nothing typed; its close saves what the load brought back, so every value is the same.
start_pelmora "$work/a.txt"
id=$(find_window "Création de dossier") || fail "no main window appeared in the second run"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$id")"
# The window's inner area lies inside the stored outer frame.
[ "$X" -ge "$left" ] && [ "$Y" -ge "$top" ] && [ "$WIDTH" -le "$width" ] && [ "$HEIGHT" -le "$height" ] ||
    fail "second run window at $X,$Y size ${WIDTH}x$HEIGHT, stored placement $placement"
[ $((X - left)) -lt 40 ] && [ $((Y - top)) -lt 60 ] ||
    fail "second run window at $X,$Y, far from the stored $left,$top"
close_window "$id"
wait_pelmora 20 || fail "the second run did not end after the close"
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code after the second close"
tr -d '\r' <"$work/first.INI" >"$work/first.txt"
tr -d '\r' <"$app/Pelmora.INI" >"$work/second.txt"
diff -u "$work/first.txt" "$work/second.txt" >&2 || fail "the second close saved other values than the first"
echo "settings: ok"
