#!/bin/bash
# The window placement under a window manager, read back from the settings file after each run: a stored
# placement whose height is not a number keeps the window's own height (frame included), and the window
# comes back at the size it was saved with, run after run.
set -euo pipefail

pelmora=${1:?usage: placement.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
start_window_manager
${have_wm:-false} || {
    echo "placement: skipped (no window manager)"
    exit 0
}
printf 'a' >"$work/a.txt"
ini=$app/Pelmora.INI

# One run: start, answer the error box when told, wait for the window, close it with Alt+F4; sets $placement to the saved placement.
run_once() {
    start_pelmora "$work/a.txt"
    local id box
    # A malformed placement first shows its error box.
    if [ "${1:-}" = with-error ]; then
        box=$(find_window "^Pelmora$") || fail "no error box: $(cat "$work/pelmora.log")"
        xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
        xdotool key Return
    fi
    id=$(find_window "Création de dossier") || fail "no main window: $(cat "$work/pelmora.log")"
    sleep 0.5
    close_window "$id"
    wait_pelmora 20 || fail "the program did not end"
    placement=$(sed -n 's/^Form1=//p' "$ini" | tr -d '\r')
}

run_once
first=$placement
IFS=: read -r _ _ width height <<<"$first"
[ "$height" -gt 394 ] || fail "the saved height $height holds no caption bar"
run_once
second=$placement
[ "$second" = "$first" ] || fail "the placement moved from $first to $second in one run"

# The height is not a number: Left, Top and Width apply, the height stays the window's own.
sed -i 's/^Form1=.*/Form1=10:20:400:abc\r/' "$ini"
run_once with-error
third=$placement
IFS=: read -r _ _ width3 height3 <<<"$third"
[ "$width3" = 400 ] || fail "stored width 400 came back as $width3"
[ "$height3" = "$height" ] || fail "a height not applied changed from $height to $height3"
echo "placement: ok"
