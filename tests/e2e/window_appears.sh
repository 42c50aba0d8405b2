#!/bin/bash
# The window comes up whatever the start meets: a stored size too small, negative or out of range still maps a
# window that closes as usual; under any locale, the title's two properties hold its exact characters; and
# with no display at all the program says so in one line, ends with an error and touches nothing.
set -euo pipefail

pelmora=${1:?usage: window_appears.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

install_copy "$pelmora"
printf 'a' >"$work/a.txt"
ini=$app/Pelmora.INI

# No display: one line that names the need, an error code that is no crash, no file written or moved.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" "$app/Pelmora" "$work/a.txt" 2>&1) &&
    code=0 || code=$?
[ "$code" -ne 0 ] && [ "$code" -lt 128 ] || fail "without a display the exit code is $code: $out"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "without a display the program said more than one line: $out"
grep -q 'session graphique' <<<"$out" || fail "without a display the program said: $out"
left=$(find "$app" -mindepth 1 ! -name Pelmora)
[ -z "$left" ] || fail "without a display files were written beside the executable: $left"
[ -f "$work/a.txt" ] || fail "without a display the dropped file was moved"

start_x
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

# A property's bytes as hexadecimal pairs, with its type first: "STRING 43 72 e9".
property_bytes() {
    xprop -id "$1" -f "$2" 8x "$2" | sed -n 's/^[^(]*(\([A-Z0-9_]*\)) = /\1 /p' | sed 's/0x//g; s/,//g'
}

hex() {
    od -An -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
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

# The title under any locale: WM_NAME in Latin-1 (the type STRING), _NET_WM_NAME in UTF-8.
latin1="STRING $(printf 'Cr\351ation de dossier ***{:- 22.6.5' | hex)"
utf8="UTF8_STRING $(printf 'Cr\303\251ation de dossier ***{:- 22.6.5' | hex)"
for locale in unset C POSIX C.UTF-8 caller; do
    case $locale in
    unset) pelmora_runner=(env -u LC_ALL -u LANG -u LC_CTYPE -u LANGUAGE) ;;
    caller) pelmora_runner=() ;;
    *) pelmora_runner=(env "LC_ALL=$locale") ;;
    esac
    start_pelmora "$work/a.txt"
    id=$(find_window "^Création de dossier") || fail "locale $locale: no window appeared: $(cat "$work/pelmora.log")"
    name=$(property_bytes "$id" WM_NAME)
    [ "$name" = "$latin1" ] || fail "locale $locale: WM_NAME is $name, not $latin1"
    name=$(property_bytes "$id" _NET_WM_NAME)
    [ "$name" = "$utf8" ] || fail "locale $locale: _NET_WM_NAME is $name, not $utf8"
    close_and_wait "$id" || fail "locale $locale: the program did not end after the close"
done
echo "window_appears: ok"
