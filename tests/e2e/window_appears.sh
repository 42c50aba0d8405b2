#!/bin/bash
# The window comes up whatever the start meets: a stored size too small, negative or out of range still maps a
# window that closes as usual; under any locale, the two title properties of every window hold its exact
# characters; and with no graphical session, whatever the environment says, the program says so in one line
# in the locale's encoding, ends with status 1 and touches nothing.
set -euo pipefail

pelmora=${1:?usage: window_appears.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

install_copy "$pelmora"
printf 'a' >"$work/a.txt"
ini=$app/Pelmora.INI

# A property's bytes as hexadecimal pairs, with its type first: "STRING 43 72 e9".
property_bytes() {
    xprop -id "$1" -f "$2" 8x "$2" | sed -n 's/^[^(]*(\([A-Z0-9_]*\)) = /\1 /p' | sed 's/0x//g; s/,//g'
}

hex() {
    od -An -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

start_x
make_latin1_locale && have_latin1=true || have_latin1=false

# Runs the copy in an environment with no usable graphical session (the variables after $1, over a clean
# one; a runtime folder of its own, so no compositor of the caller's is found): status 1, one line on the
# error output and nothing on the other, no file written beside the executable, the dropped file in place.
expect_no_session() {
    local what=$1 code left
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE HOME="$home" \
        "$@" "$app/Pelmora" "$work/a.txt" >"$work/out" 2>"$work/err" &&
        code=0 || code=$?
    [ "$code" -eq 1 ] || fail "$what: exit code $code: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "$what: the program wrote on its output: $(cat "$work/out")"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q 'session graphique' "$work/err" ||
        fail "$what: the program said: $(cat "$work/err")"
    left=$(find "$app" -mindepth 1 ! -name Pelmora)
    [ -z "$left" ] || fail "$what: files were written beside the executable: $left"
    [ -f "$work/a.txt" ] || fail "$what: the dropped file was moved"
}
expect_no_session "no display"
expect_no_session "a Wayland display with no compositor" WAYLAND_DISPLAY=wayland-nothere
expect_no_session "a Wayland socket path with no compositor" WAYLAND_DISPLAY="$work/runtime/nothere"
expect_no_session "a Wayland session with no compositor" XDG_SESSION_TYPE=wayland
expect_no_session "the Wayland platform asked for" QT_QPA_PLATFORM=wayland
expect_no_session "an unknown platform asked for" QT_QPA_PLATFORM=nosuch
expect_no_session "an unknown platform asked for beside a display" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=nosuch
expect_no_session "a display with no server" DISPLAY=:9999

# The line in the locale's own encoding; where the locale has no "é" (C, POSIX), the plain letter.
line() {
    printf 'Pelmora : une session graphique est n%bcessaire (aucun affichage X11 ou Wayland accessible).\n' "$1"
}
for locale in unset C POSIX C.UTF-8 fr_FR.ISO-8859-1; do
    case $locale in
    unset) runner=(env -u LC_ALL -u LANG -u LC_CTYPE -u LC_MESSAGES) want=$(line e | hex) ;;
    C | POSIX) runner=(env "LC_ALL=$locale") want=$(line e | hex) ;;
    C.UTF-8) runner=(env "LC_ALL=$locale") want=$(line '\303\251' | hex) ;;
    *)
        $have_latin1 || continue
        runner=("${latin1_runner[@]}") want=$(line '\351' | hex)
        ;;
    esac
    expect_no_session "locale $locale" "${runner[@]}"
    [ "$(hex <"$work/err")" = "$want" ] || fail "locale $locale: the line's bytes are $(hex <"$work/err"), not $want"
done

# Environments where a session is there: the toolkit passes over what is missing and finds the display.
for setting in WAYLAND_DISPLAY=wayland-nothere "QT_QPA_PLATFORM=nosuch;xcb"; do
    pelmora_runner=(env -u QT_QPA_PLATFORM "$setting")
    start_pelmora "$work/a.txt"
    id=$(find_window "^Création de dossier") || fail "$setting: no window appeared: $(cat "$work/pelmora.log")"
    kill "$pelmora_pid"
    wait_pelmora 20 || fail "$setting: the program did not end"
done
# The platform without a screen that the tests use starts the program as usual.
pelmora_runner=(env QT_QPA_PLATFORM=offscreen)
start_pelmora "$work/a.txt"
sleep 2
kill -0 "$pelmora_pid" 2>/dev/null || fail "offscreen: the program ended: $(cat "$work/pelmora.log")"
kill "$pelmora_pid"
wait_pelmora 20 || fail "offscreen: the program did not end"
pelmora_runner=()
rm -f "$app"/*.INI "$app"/*.TXT

start_window_manager

# Closes the window as its user does and waits for the end; sends Alt+F4 again when the first came before the
# window manager took the key (a fresh window manager on a busy machine), which nothing else would show.
close_and_wait() {
    for _ in $(seq 6); do
        close_window "$1" 2>/dev/null || true
        wait_pelmora 5 && return 0
    done
    return 1
}

# Stored sizes that no window can have: the window still appears with room for its caption, and closes.
for stored in 0:0 -5:-5 300:25 2:300 -2147483648:300 300:-2147483648 2147483647:2147483647; do
    printf '[Pelmora]\r\nForm1=10:10:%s\r\n' "$stored" >"$ini"
    start_pelmora "$work/a.txt"
    id=$(find_window "^Création de dossier") || fail "Form1=10:10:$stored: no window appeared: $(cat "$work/pelmora.log")"
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" -ge 100 ] && [ "$HEIGHT" -ge 1 ] || fail "Form1=10:10:$stored: the window is ${WIDTH}x$HEIGHT"
    # Without a window manager there is no Alt+F4, and "Abandonner" may lie outside so small a window.
    ${have_wm:-false} || {
        kill "$pelmora_pid"
        wait_pelmora 20 || fail "Form1=10:10:$stored: the program did not end"
        continue
    }
    close_and_wait "$id" || fail "Form1=10:10:$stored: the program did not end after the close"
    [ "$pelmora_code" -eq 0 ] || fail "Form1=10:10:$stored: exit code $pelmora_code"
    IFS=: read -r _ _ width height <<<"$(sed -n 's/^Form1=//p' "$ini" | tr -d '\r')"
    [ "$width" -ge 100 ] && [ "$height" -ge 1 ] || fail "Form1=10:10:$stored: saved as $width:$height"
done
rm -f "$ini"

# Every window's title under any locale: WM_NAME in Latin-1 (the type STRING), _NET_WM_NAME in UTF-8. $3 is
# the title in UTF-8, with octal escapes.
expect_titles() {
    local what=$1 id=$2 latin1 utf8 name
    latin1="STRING $(printf %b "$3" | iconv -f UTF-8 -t LATIN1 | hex)"
    utf8="UTF8_STRING $(printf %b "$3" | hex)"
    name=$(property_bytes "$id" WM_NAME)
    [ "$name" = "$latin1" ] || fail "$what: WM_NAME is $name, not $latin1"
    name=$(property_bytes "$id" _NET_WM_NAME)
    [ "$name" = "$utf8" ] || fail "$what: _NET_WM_NAME is $name, not $utf8"
}

# Waits (up to 10 s) until no window of the program matches $1.
wait_gone() {
    for _ in $(seq 100); do
        [ -z "$(windows_titled "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}

for locale in unset C POSIX C.UTF-8 fr_FR.ISO-8859-1 caller; do
    case $locale in
    unset) pelmora_runner=(env -u LC_ALL -u LANG -u LC_CTYPE -u LANGUAGE) ;;
    caller) pelmora_runner=() ;;
    fr_FR.ISO-8859-1)
        $have_latin1 || continue
        pelmora_runner=("${latin1_runner[@]}")
        ;;
    *) pelmora_runner=(env "LC_ALL=$locale") ;;
    esac
    start_pelmora "$work/a.txt"
    id=$(find_window "^Création de dossier") || fail "locale $locale: no window appeared: $(cat "$work/pelmora.log")"
    expect_titles "locale $locale: the main window" "$id" 'Cr\303\251ation de dossier ***{:- 22.6.5'
    # The place field, then its picker; in the picker, a click on "Créer un nouveau dossier" at its left.
    focus_window "$id"
    xdotool key Tab alt+Down
    picker=$(find_window "^Rechercher un dossier$") || fail "locale $locale: no picker appeared"
    expect_titles "locale $locale: the picker" "$picker" 'Rechercher un dossier'
    eval "$(xdotool getwindowgeometry --shell "$picker")"
    xdotool mousemove --window "$picker" 40 $((HEIGHT - 20)) click 1
    ask=$(find_window "^Créer un nouveau dossier$") || fail "locale $locale: no new-folder dialog appeared"
    expect_titles "locale $locale: the new-folder dialog" "$ask" 'Cr\303\251er un nouveau dossier'
    focus_window "$ask"
    xdotool key Escape
    wait_gone "^Créer un nouveau dossier$" || fail "locale $locale: Escape left the new-folder dialog open"
    focus_window "$picker"
    xdotool key Escape
    wait_gone "^Rechercher un dossier$" || fail "locale $locale: Escape left the picker open"
    # OK with no name: the warning box.
    focus_window "$id"
    xdotool key Return
    box=$(find_window "^Avertissement$") || fail "locale $locale: no warning box appeared"
    expect_titles "locale $locale: the warning box" "$box" 'Avertissement'
    focus_window "$box"
    xdotool key Return
    wait_gone "^Avertissement$" || fail "locale $locale: Enter left the warning box open"
    close_and_wait "$id" || fail "locale $locale: the program did not end after the close"
done
echo "window_appears: ok"
