#!/bin/bash
# Odd files with the built program under a private X server: a file already in the target (itself dropped),
# a named pipe, a name that is not UTF-8 beside its look-alike, a file on a tmpfs whose trash refuses it, and
# files named like toolkit options given relative to the working folder. Every source and every replaced
# file is checked on disk afterwards. Then, as an unprivileged user, a file of the target that this user may
# not write is kept.
set -euo pipefail

pelmora=${1:?usage: data_safety.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

# Presses Return on each box the program shows until it ends (at most $1 seconds); counts them in $boxes.
boxes=0
answer_boxes() {
    local limit=$1 w
    for _ in $(seq $((limit * 10))); do
        kill -0 "$pelmora_pid" 2>/dev/null || return 0
        for w in $(windows_titled '^(Pelmora|Avertissement)$'); do
            focus_window "$w" 2>/dev/null || continue
            xdotool key Return
            boxes=$((boxes + 1))
            sleep 0.4
        done
        sleep 0.1
    done
}

start_x
start_window_manager
install_copy "$pelmora"
chmod 755 "$work"
trash=$home/.local/share/Trash
range=$home/Desktop/RANGE
in=$work/in
mkdir -p "$range" "$in"
printf 'already filed' >"$range/a.txt"
printf 'dropped a' >"$in/a.txt"
mkfifo "$in/tube"
bad=$(printf 'bad\xff.txt')
lookalike=$(printf 'bad\xef\xbf\xbd.txt')
printf 'the dropped one' >"$in/$bad"
printf 'the neighbour' >"$in/$lookalike"
printf 'reverse' >"$in/-reverse"
printf 'style' >"$in/-style"
printf '[OPTIONS]\nchk_PREFIX=0\nchk_SAME=0\n' >"$app/Pelmora.INI"

volume=$work/volume
mkdir -p "$volume"
on_tmpfs=false
if mount -t tmpfs -o size=4m tmpfs "$volume" 2>/dev/null; then
    on_tmpfs=true
    trap 'umount -l "$volume" 2>/dev/null || true; cleanup' EXIT
    printf 'on tmpfs' >"$volume/vol.txt"
else
    echo "NOTE: cannot mount a tmpfs here (not root): the case of a source no trash takes is not run" >&2
fi

files=("$range/a.txt" "$in/a.txt" "$in/tube" "$in/$bad" -reverse ./-style)
$on_tmpfs && files+=("$volume/vol.txt")
cd "$in"
start_pelmora "${files[@]}"
cd "$work"
enter_name range
answer_boxes 60
wait_pelmora 10 || fail "the program did not end"
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code"

# The boxes: the move onto itself, the pipe, and (with the tmpfs) the sources left in place.
expected_boxes=2
$on_tmpfs && expected_boxes=3
[ "$boxes" -eq "$expected_boxes" ] || fail "$boxes boxes shown, $expected_boxes expected"

# Percent-encodes every byte of $1 but letters, digits and "/._-", as a .trashinfo's Path does.
uri_escape() {
    local LC_ALL=C s=$1 out= c i
    for ((i = 0; i < ${#s}; i++)); do
        c=${s:i:1}
        case $c in
        [a-zA-Z0-9/._-]) out+=$c ;;
        *) out+=$(printf '%%%02X' "'$c") ;;
        esac
    done
    printf '%s' "$out"
}

trashed_path() { # the bytes of the trashed file whose .trashinfo names $1
    local info
    for info in "$trash"/info/*.trashinfo; do
        if grep -qx "Path=$(uri_escape "$1")" "$info"; then
            cat "$trash/files/$(basename "$info" .trashinfo)"
            return 0
        fi
    done
    return 1
}

[ "$(cat "$range/a.txt")" = "dropped a" ] || fail "RANGE/a.txt does not hold the dropped a.txt"
[ "$(trashed_path "$range/a.txt")" = "already filed" ] || fail "the replaced RANGE/a.txt is not in the trash"
[ "$(trashed_path "$in/a.txt")" = "dropped a" ] || fail "in/a.txt is not in the trash"
[ -p "$in/tube" ] || fail "the pipe is gone"
[ ! -e "$range/tube" ] || fail "something was made of the pipe in the target"
[ "$(cat "$range/$bad")" = "the dropped one" ] || fail "the name that is not UTF-8 did not move exactly"
[ "$(cat "$in/$lookalike")" = "the neighbour" ] || fail "the look-alike neighbour was touched"
[ ! -e "$in/$bad" ] || fail "the source that is not UTF-8 is still in place"
[ "$(trashed_path "$in/$bad")" = "the dropped one" ] || fail "the source that is not UTF-8 is not in the trash"
for f in -reverse -style; do
    [ "$(cat "$range/$f")" = "${f#-}" ] || fail "the file $f did not reach the target"
    [ ! -e "$in/$f" ] || fail "the file $f is still in place"
done
if $on_tmpfs; then
    [ "$(cat "$volume/vol.txt")" = "on tmpfs" ] || fail "the source on the tmpfs is gone"
    [ "$(cat "$range/vol.txt")" = "on tmpfs" ] || fail "the source on the tmpfs was not copied"
fi
[ "$(grep -c . "$work/opened")" -eq 1 ] || fail "the folder was opened $(grep -c . "$work/opened") times"

# Enter twice on a run that shows no box: the second Enter must not run the move again once the window is
# closing (the folder opened twice, the source tried again).
printf 'twice' >"$in/twice.txt"
: >"$work/opened"
boxes=0
start_pelmora "$in/twice.txt"
enter_name twice Return Return
answer_boxes 30
wait_pelmora 10 || fail "the program did not end after Enter twice"
[ "$boxes" -eq 0 ] || fail "$boxes boxes after Enter twice"
[ "$(grep -c . "$work/opened")" -eq 1 ] || fail "Enter twice opened the folder $(grep -c . "$work/opened") times"
[ "$(cat "$home/Desktop/TWICE/twice.txt")" = "twice" ] || fail "Enter twice did not move the file: $(ls -R "$home/Desktop" "$in"; cat "$app/Pelmora.INI")"

# As an unprivileged user: a file of the target owned by someone else is not replaced, even though the
# folder lets this user rename over it.
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
    echo "NOTE: not root: the unprivileged case is not run" >&2
    echo "data_safety: ok"
    exit 0
fi
other=$work/other
mkdir -p "$other/home/Desktop" "$other/app" "$other/in" "$other/shared/KEEP"
cp "$app/Pelmora" "$other/app/Pelmora"
printf 'owned by root' >"$other/shared/KEEP/b.txt"
chmod 644 "$other/shared/KEEP/b.txt"
chmod 777 "$other/shared/KEEP"
printf 'from nobody' >"$other/in/b.txt"
printf '[OPTIONS]\nchk_PREFIX=0\nchk_SAME=0\nDOSSIER=%s\n' "$other/shared" >"$other/app/Pelmora.INI"
chown -R 65534:65534 "$other/home" "$other/app" "$other/in"
chmod 755 "$other" "$other/shared"
boxes=0
"${as_nobody[@]}" env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_DATA_DIRS -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$other/home" PATH="$work/bin:$PATH" QT_QPA_PLATFORM=xcb \
    "$other/app/Pelmora" "$other/in/b.txt" >"$work/pelmora.log" 2>&1 &
pelmora_pid=$!
enter_name keep
answer_boxes 30
wait_pelmora 10 || fail "the program run by nobody did not end"
[ "$boxes" -eq 1 ] || fail "$boxes boxes shown to nobody, 1 expected (the failed copy)"
[ "$(cat "$other/shared/KEEP/b.txt")" = "owned by root" ] || fail "root's file was replaced by nobody's copy"
[ "$(cat "$other/in/b.txt")" = "from nobody" ] || fail "nobody's source is gone"
echo "data_safety: ok"
