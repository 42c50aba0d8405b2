#!/bin/bash
# The window placement under a window manager, read back from the settings file after each run: a stored
# placement whose height is not a number keeps the window's own height (frame included), the window comes
# back at the size it was saved with, run after run, a Left past the work area's width is pulled back by the
# window's outer width, and a position beyond what X11 carries never puts the window out of reach.
set -euo pipefail

pelmora=${1:?usage: placement.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
start_window_manager
need_window_manager placement
printf 'a' >"$work/a.txt"
ini=$app/Pelmora.INI

# One run: start, answer the error box when told, wait for the window, close it with Alt+F4; sets $placement to
# the saved placement, $inner_width to the window's width inside its frame and $frame_width to the frame's
# left and right sides together, as the window manager reports them.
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
    inner_width=$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p')
    frame_width=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\),.*/\1 + \2/p')
    [ -n "$frame_width" ] || fail "the window manager reports no frame"
    frame_width=$((frame_width))
    close_window "$id"
    wait_pelmora 20 || fail "the program did not end"
    placement=$(sed -n 's/^Form1=//p' "$ini" | tr -d '\r')
}

command -v xwininfo >/dev/null && command -v xprop >/dev/null || {
    echo "placement: skipped (no xwininfo or xprop)"
    exit 0
}
work_width=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *[-0-9]*, *[-0-9]*, *\([0-9]*\),.*/\1/p')
[ -n "$work_width" ] || fail "the window manager reports no work area"

run_once
first=$placement
IFS=: read -r _ _ width height <<<"$first"
# The window's own width before any stored placement: its layout's width and its frame.
own_width=$((inner_width + frame_width))
[ "$width" = "$own_width" ] || fail "saved width $width is not the outer width $own_width"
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

# Left one past the work area's width: the work area's width minus the window's outer width from before the
# stored size applies; the stored size then applies as it is.
sed -i 's/^Form1=.*/Form1='$((work_width + 1))':20:500:300\r/' "$ini"
run_once
IFS=: read -r left4 _ width4 height4 <<<"$placement"
[ "$left4" = $((work_width - own_width)) ] ||
    fail "Left $((work_width + 1)) came back as $left4, not $work_width - $own_width (outer width, frame $frame_width)"
[ "$width4:$height4" = 500:300 ] || fail "stored size 500:300 came back as $width4:$height4"

# Positions beyond what X11 carries in 16 bits would wrap around (a Top of 40000 opened the window above the
# screen, a Left of -40000 far to the right). Brought within it, a far position is one the window manager pulls
# back as any other: the caption is on the screen, a far left stays at the left, and the close saves where the
# window is.
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
for stored in 40000:40000 -40000:-40000 32767:32767 -32768:-32768 32768:-32769 -32000:32000; do
    printf '[Pelmora]\r\nForm1=%s:371:394\r\n' "$stored" >"$ini"
    start_pelmora "$work/a.txt"
    id=$(find_window "Création de dossier") || fail "Form1=$stored: no main window: $(cat "$work/pelmora.log")"
    sleep 0.5
    read -r frame_left _ frame_top _ <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,/ /g')"
    x=$(($(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left X: *//p') - frame_left))
    y=$(($(xwininfo -id "$id" | sed -n 's/^ *Absolute upper-left Y: *//p') - frame_top))
    [ "$y" -ge 0 ] && [ $((y + frame_top)) -le "$screen_height" ] && [ $((x + 371)) -gt 0 ] &&
        [ "$x" -lt "$screen_width" ] || fail "Form1=$stored: the window's frame is at $x,$y, out of reach"
    close_window "$id"
    wait_pelmora 20 || fail "Form1=$stored: the program did not end"
    IFS=: read -r left top _ <<<"$(sed -n 's/^Form1=//p' "$ini" | tr -d '\r')"
    [ "$left:$top" = "$x:$y" ] || fail "Form1=$stored: saved at $left:$top while the window was at $x:$y"
    [ "${stored:0:1}" != - ] || [ "$left" -lt 0 ] || fail "Form1=$stored: a far left came back at $left"
done
echo "placement: ok"
