#!/bin/bash
# Message boxes under a window manager stand in the middle of the screen, their frame counted: a box shown
# before the window, one shown over it, and the plain box of a start without files.
set -euo pipefail

pelmora=${1:?usage: boxes.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
start_window_manager
need_window_manager boxes
command -v xwininfo >/dev/null && command -v xprop >/dev/null || {
    echo "boxes: skipped (no xwininfo or xprop)"
    exit 0
}
printf 'a' >"$work/a.txt"
read -r screen_width screen_height < <(xdotool getdisplaygeometry)

# Fails unless the box of that title, frame included, is centred on the screen (to a pixel); then presses
# Enter in it.
expect_centred() {
    local what=$1 id left top width height frame
    id=$(find_window "$2") || fail "$what: no box: $(cat "$work/pelmora.log")"
    sleep 0.5
    left=$(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left X: *//p')
    top=$(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left Y: *//p')
    width=$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p')
    height=$(xwininfo -id "$id" | sed -n 's/^ *Height: *//p')
    frame=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$frame" ] || fail "$what: the window manager reports no frame"
    IFS=, read -r frame_left frame_right frame_top frame_bottom <<<"$frame"
    local outer_left=$((left - frame_left)) outer_top=$((top - frame_top))
    local outer_width=$((width + frame_left + frame_right)) outer_height=$((height + frame_top + frame_bottom))
    local want_left=$(((screen_width - outer_width) / 2)) want_top=$(((screen_height - outer_height) / 2))
    local dx=$((outer_left - want_left)) dy=$((outer_top - want_top))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
        fail "$what: the box's frame stands at $outer_left,$outer_top (${outer_width}x$outer_height), not at $want_left,$want_top"
    focus_window "$id"
    xdotool key Return
}

# A stored place that is gone: the warning comes before the window is on the screen.
rmdir "$home/Desktop"
start_pelmora "$work/a.txt"
expect_centred "warning before the window" "^Avertissement$"
# OK with no name: the warning comes over the window.
id=$(find_window "^Création de dossier") || fail "no main window: $(cat "$work/pelmora.log")"
focus_window "$id"
xdotool key Return
expect_centred "warning over the window" "^Avertissement$"
close_window "$id"
wait_pelmora 20 || fail "the program did not end"

# No files: the plain box, captioned with the application's title.
start_pelmora
expect_centred "plain box" "^Pelmora$"
wait_pelmora 20 || fail "the program did not end"
echo "boxes: ok"
