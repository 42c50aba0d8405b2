# Shared by the end-to-end scripts: a private X server, a temporary home and a copy of the program.
# Source it after `set -euo pipefail`; it defines $work, $home, $app and cleans up on exit.

work=$(mktemp -d)
# The toolkit's runtime folder is the test's own: without XDG_RUNTIME_DIR (as `su -` gives) the program would
# make $TMPDIR/runtime-USER, which stays; with the caller's, it would work in the user's session.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Put before a command, runs it as the unprivileged user "nobody" (the caller being root) with a runtime folder
# of that user's own: the toolkit takes none that another user owns.
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env XDG_RUNTIME_DIR="$work/runtime-nobody")
[ "$(id -u)" -ne 0 ] || install -d -m 700 -o 65534 -g 65534 "$work/runtime-nobody"
home=$work/home
app=$work/app
mkdir -p "$home/Desktop" "$app"
xvfb_pid=
wm_pid=
pelmora_pid=
pelmora_code=
# What start_pelmora puts before the program (as "${as_nobody[@]}", to run it as another user); empty: nothing.
pelmora_runner=()

cleanup() {
    [ -n "$pelmora_pid" ] && kill "$pelmora_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        # Gone, with its sockets, before the next test starts its own.
        kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    fi
    # A test may leave folders read-only; only root deletes their files without this.
    chmod -R u+rwX "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# Starts Xvfb and waits until it answers; exports DISPLAY. The server picks a free display number itself
# and writes it once it listens, so two servers never meet on one number.
start_x() {
    # No reset when the last client leaves (the readiness probe below, a script's xdotool): a program then
    # meets the server as on a desktop, where other clients stay.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [ -s "$work/display" ] && DISPLAY=":$(head -n 1 "$work/display")" xdotool getdisplaygeometry \
            >/dev/null 2>&1; then
            export DISPLAY=":$(head -n 1 "$work/display")"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "no X server could be started: $(cat "$work/xvfb.log")"
}

# Copies the program beside its own settings, and puts a recording xdg-open first on the PATH so that
# opening the target folder launches no file manager.
install_copy() {
    cp "$1" "$app/Pelmora"
    mkdir -p "$work/bin"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
    chmod +x "$work/bin/xdg-open"
}

# Starts the copy with the given files, in the temporary home, in the background; sets $pelmora_pid.
start_pelmora() {
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS -u DBUS_SESSION_BUS_ADDRESS \
        HOME="$home" PATH="$work/bin:$PATH" QT_QPA_PLATFORM=xcb \
        "${pelmora_runner[@]}" "$app/Pelmora" "$@" >"$work/pelmora.log" 2>&1 &
    pelmora_pid=$!
}

# Waits (at most $1 seconds) for the program to end and sets $pelmora_code; fails when it is still running.
# Call it outside a command substitution: only this shell can collect its child's exit code.
wait_pelmora() {
    local limit=$1
    for _ in $(seq $((limit * 10))); do
        if ! kill -0 "$pelmora_pid" 2>/dev/null; then
            pelmora_code=0
            wait "$pelmora_pid" || pelmora_code=$?
            pelmora_pid=
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Starts a window manager when one is installed (openbox), so that Alt+F4 closes the active window as on a
# desktop; without one, Alt+F4 reaches no one. Returns false when none is installed.
start_window_manager() {
    have_wm=false
    command -v openbox >/dev/null || return 0
    # The window manager stands in for the desktop, which runs in UTF-8: under a locale that is not, openbox
    # now and then lets the Alt+F4 it grabs go by. The program keeps the caller's locale.
    LC_ALL=C.UTF-8 HOME=$home openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    have_wm=true
    command -v xprop >/dev/null || {
        sleep 1
        return 0
    }
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    return 0
}

# Ends the script as skipped, naming it ($1), when start_window_manager found none: what it checks is the
# window manager's part.
need_window_manager() {
    ${have_wm:-false} && return 0
    echo "$1: skipped (no window manager)"
    exit 0
}

# The title of a window as the desktop shows it: the bytes of _NET_WM_NAME (UTF-8), whatever the caller's
# locale. xdotool's --name reads the older WM_NAME, in Latin-1, and matches it in the caller's locale.
window_title() {
    local codes code octal
    codes=$(xprop -id "$1" -notype -f _NET_WM_NAME 8c ' $0+' _NET_WM_NAME 2>/dev/null) || return 1
    for code in ${codes#_NET_WM_NAME}; do
        code=${code%,}
        [[ $code =~ ^[0-9]+$ ]] || return 1
        printf -v octal %03o "$code"
        printf "\\$octal"
    done
}

# Prints the program's visible windows whose title matches the extended regular expression $1, one a line.
# The program is known by its process ($pelmora_pid); matching is done on the bytes of the UTF-8 title.
windows_titled() {
    local LC_ALL=C id
    for id in $(xdotool search --onlyvisible --pid "$pelmora_pid" 2>/dev/null); do
        [[ $(window_title "$id") =~ $1 ]] && echo "$id"
    done
    return 0
}

# Finds the program's window whose title matches $1, other than the window $2 when given (waits up to 20 s);
# prints its id.
find_window() {
    local id
    for _ in $(seq 200); do
        id=$(windows_titled "$1" | awk -v other="${2:-}" '$0 != other' | head -n 1)
        [ -n "$id" ] && {
            echo "$id"
            return 0
        }
        kill -0 "$pelmora_pid" 2>/dev/null || break
        sleep 0.1
    done
    return 1
}

# Gives a window the focus as a person's click would.
focus_window() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}

# Waits for the main window, replaces the name box's text with $1, then presses the keys given after it
# (Return when none).
enter_name() {
    local id
    id=$(find_window "^Création de dossier") || fail "no main window appeared: $(cat "$work/pelmora.log")"
    focus_window "$id"
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    shift
    xdotool key "${@:-Return}"
}

# Builds the French Latin-1 locale inside the temporary folder, where no root is needed, and sets
# $latin1_runner to what selects it; returns false (with a note) where the system has no locale sources.
make_latin1_locale() {
    latin1_runner=(env LOCPATH="$work/locale" LC_ALL=fr_FR.ISO-8859-1)
    [ -f "$work/locale/fr_FR.ISO-8859-1/LC_CTYPE" ] && return 0
    mkdir -p "$work/locale"
    localedef -i fr_FR -f ISO-8859-1 "$work/locale/fr_FR.ISO-8859-1" >/dev/null 2>&1 || true
    [ -f "$work/locale/fr_FR.ISO-8859-1/LC_CTYPE" ] && return 0
    printf 'NOTE: no Latin-1 locale can be built here (localedef, package locales): its cases are skipped\n' >&2
    return 1
}

# Closes a window as its user does: Alt+F4 through the window manager when start_window_manager started one
# (have_wm=true), else a click on "Abandonner", which takes the same close road.
close_window() {
    if ${have_wm:-false}; then
        xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
        xdotool key alt+F4
    else
        printf 'NOTE: no window manager (openbox): Alt+F4 cannot be sent; clicking "Abandonner"\n' >&2
        # The button's centre, from the window's bottom-right corner.
        eval "$(xdotool getwindowgeometry --shell "$1")"
        xdotool mousemove --window "$1" $((WIDTH - 78)) $((HEIGHT - 28)) click 1
    fi
}
