#!/bin/bash
# Right and middle clicks with the real pointer, under a window manager, with a real primary selection. In the
# "Confirmer" box and in the folder picker they move no focus, select nothing and press nothing, so the Enter
# that follows still answers the default; a middle click in the name box or in the new-folder dialog pastes the
# first line of the primary selection where it falls, and enters the field as a left click does.
set -euo pipefail

pelmora=${1:?usage: other_buttons.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
start_window_manager
need_window_manager other_buttons

# Moves the pointer to x,y of a window's inner area, then clicks each button given (1 left, 2 middle, 3 right).
click_at() {
    local id=$1 x=$2 y=$3
    shift 3
    xdotool mousemove --window "$id" "$x" "$y"
    for button; do
        xdotool click "$button"
        sleep 0.3
    done
}

# Sets $WIDTH and $HEIGHT to the inner size of a window.
measure() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
}

# The place stored at the last close.
stored_place() {
    sed -n 's/^DOSSIER=//p' "$app/Pelmora.INI" | tr -d '\r'
}

# Starts the program with the place $1 and opens the folder picker from the place field; sets $main and
# $picker.
open_picker_at() {
    printf '[OPTIONS]\nchk_OPEN=0\nDOSSIER=%s\n' "$1" >"$app/Pelmora.INI"
    start_pelmora "$work/in/c.txt"
    main=$(find_window "^Création de dossier") || fail "no main window: $(cat "$work/pelmora.log")"
    focus_window "$main"
    xdotool key Tab alt+Down
    picker=$(find_window "^Rechercher un dossier$") || fail "no picker: $(cat "$work/pelmora.log")"
    sleep 0.3
    measure "$picker"
}

# Presses Enter in the picker, closes the main window and waits for the end of the run.
choose_and_close() {
    xdotool key Return
    sleep 0.3
    close_window "$main"
    wait_pelmora 20 || fail "the program did not end"
}

# ---- "Confirmer": a right click on "Annuler", then Enter, moves the first file; a middle click, the second; a
# left click on the same point answers "Annuler", and the third file stays. ----
mkdir -p "$work/in"
for f in a b c; do printf '%s' "$f" >"$work/in/$f.txt"; done
printf '[OPTIONS]\nchk_Confirm=1\nchk_OPEN=0\n' >"$app/Pelmora.INI"
start_pelmora "$work/in/a.txt" "$work/in/b.txt" "$work/in/c.txt"
enter_name devis
box=
for button in 3 2 1; do
    box=$(find_window "^Confirmer$" "$box") || fail "no box for the click $button: $(cat "$work/pelmora.log")"
    sleep 0.3
    measure "$box"
    # "Annuler" stands at the bottom right, "OK" left of it.
    click_at "$box" $((WIDTH - 50)) $((HEIGHT - 24)) "$button"
    [ "$button" = 1 ] || xdotool key Return
done
wait_pelmora 30 || fail "the program did not end"
target=$home/Desktop/DEVIS
for f in a b; do
    [ -f "$target/DEVIS_$f.txt" ] && [ ! -e "$work/in/$f.txt" ] ||
        fail "a $([ $f = a ] && echo right || echo middle) click on \"Annuler\" then Enter did not answer OK: $f.txt was not moved"
done
[ -f "$work/in/c.txt" ] && [ ! -e "$target/DEVIS_c.txt" ] ||
    fail "the point clicked is not on \"Annuler\": a left click there did not keep c.txt"

# The picker on "/" shows the root's folders under it once opened, the first one on the second row.
row=(61 48)
open_picker_on_root() {
    open_picker_at /
    xdotool key Right
    sleep 0.3
}

# ---- A right and a middle click on the second row of the tree select nothing: Enter chooses "/". ----
open_picker_on_root
click_at "$picker" "${row[@]}" 3 2
choose_and_close
[ "$(stored_place)" = / ] || fail "a right or middle click in the picker's tree chose $(stored_place)"

# ---- A left click there selects that row; a right and a middle click on "Annuler" leave Enter on "OK". ----
open_picker_on_root
click_at "$picker" "${row[@]}" 1
click_at "$picker" $((WIDTH - 73)) $((HEIGHT - 25)) 3 2
choose_and_close
case $(stored_place) in
/) fail "the picker was not answered OK after clicks on \"Annuler\" (or the row clicked is not the second)" ;;
/?*) ;;
*) fail "the place stored is $(stored_place)" ;;
esac

# ---- A real primary selection of two lines. ----
command -v xclip >/dev/null || {
    echo "other_buttons: ok, but the middle-click paste was skipped (no xclip to hold a primary selection)"
    exit 0
}
printf 'devis\nsuite\n' | xclip -quiet -selection primary >/dev/null 2>&1 &
xclip_pid=$!
trap 'kill "$xclip_pid" 2>/dev/null || true; cleanup' EXIT

# ---- The new-folder dialog: a middle click at the end of its name appends the selection's first line. ----
mkdir -p "$home/lieux"
open_picker_at "$home/lieux"
click_at "$picker" 84 $((HEIGHT - 25)) 1
ask=$(find_window "^Créer un nouveau dossier$") || fail "no new-folder dialog: $(cat "$work/pelmora.log")"
sleep 0.3
measure "$ask"
click_at "$ask" $((WIDTH - 28)) 40 2
xdotool key Return
sleep 0.3
choose_and_close
[ -d "$home/lieux/Nouveau dossierdevis" ] && [ "$(stored_place)" = "$home/lieux/Nouveau dossierdevis" ] ||
    fail "the new-folder dialog did not take the selection's first line: $(ls -A "$home/lieux"), place $(stored_place)"

# ---- The name box: with the focus in the place field, a middle click past the stored name appends the
# selection's first line and enters the box. A middle click in the place field, which takes no text, moves
# no focus: what is typed next still goes into the name box. ----
printf '[OPTIONS]\nchk_OPEN=0\nFICHIER=AB\n' >"$app/Pelmora.INI"
start_pelmora "$work/in/c.txt"
main=$(find_window "^Création de dossier") || fail "no main window: $(cat "$work/pelmora.log")"
focus_window "$main"
xdotool key Tab
sleep 0.3
# Near the right end of the box's text area, left of its arrow.
click_at "$main" 230 67 2
click_at "$main" 150 168 2
xdotool type --delay 20 x
xdotool key Return
wait_pelmora 30 || fail "the program did not end after Enter"
[ -f "$home/Desktop/ABDEVISX/ABDEVISX_c.txt" ] ||
    fail "a middle click in the name box did not paste \"devis\" and take the focus: the desktop holds $(ls -A "$home/Desktop")"
echo "other_buttons: ok"
