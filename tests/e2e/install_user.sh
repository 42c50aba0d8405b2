#!/bin/bash
# The per-user install and uninstall, into a temporary HOME whose path holds a blank: the files
# land where the desktop looks for them, the launcher and the send-to entries start the installed
# program with the chosen files, and the user's settings beside the program survive.
set -euo pipefail

pelmora=${1:?usage: install_user.sh PATH-TO-BUILT-Pelmora}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
check() {
    local what=$1
    shift
    if ! "$@"; then
        printf 'FAIL: %s\n' "$what" >&2
        failures=$((failures + 1))
    fi
}

png_width() {
    od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}

# Waits for the fake program to record its arguments, then compares them with the expected ones.
same_arguments() {
    local record=$1
    shift
    for _ in $(seq 50); do
        [ -s "$record" ] && break
        sleep 0.1
    done
    printf '%s\0' "$@" >"$work/expected"
    cmp -s "$work/expected" "$record"
}

# Runs a command with its output shown only when it fails.
quiet() {
    local out
    out=$("$@" 2>&1) || {
        printf '%s\n' "$out" >&2
        return 1
    }
}

refused() {
    ! "$root/scripts/install-user.sh" "$@" >/dev/null 2>&1
}

export HOME="$work/home dir"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
data=$HOME/.local/share
prefix=$HOME/.local/opt/pelmora

# The default install, with the real program.
"$root/scripts/install-user.sh" "$pelmora" >/dev/null
check "program copied" cmp -s "$pelmora" "$prefix/Pelmora"

# The font package the window needs is named when its Tahoma face is missing, and only then: the bold
# text is not drawn in Tahoma.
font_note() {
    PELMORA_TAHOMA_FOLDER=$1 "$root/scripts/install-user.sh" "$pelmora" | grep -qF "as root: apt-get install fonts-wine"
}
no_font_note() {
    ! font_note "$1"
}
mkdir -p "$work/no-fonts" "$work/regular-font"
touch "$work/regular-font/tahoma.ttf"
check "font package named when Tahoma is missing" font_note "$work/no-fonts"
check "no font note when Tahoma is there" no_font_note "$work/regular-font"
check "program executable" test -x "$prefix/Pelmora"
check "launcher Exec" grep -qxF "Exec=\"$prefix/Pelmora\" %F" "$data/applications/pelmora.desktop"
check "launcher icon" grep -qxF "Icon=pelmora" "$data/applications/pelmora.desktop"
check "service menu Exec" grep -qxF "Exec=\"$prefix/Pelmora\" %F" "$data/kio/servicemenus/pelmora.desktop"
check "service menu executable" test -x "$data/kio/servicemenus/pelmora.desktop"
check "Nautilus script executable" test -x "$data/nautilus/scripts/Pelmora"
check "metainfo" grep -qF 'version="1.21.9.2"' "$data/metainfo/fr.talvik.Pelmora.metainfo.xml"
for size in 32 48 64 128 256; do
    icon=$data/icons/hicolor/${size}x$size/apps/pelmora.png
    check "icon $size" test "$(png_width "$icon")" = "$size"
done
check "launcher valid" quiet desktop-file-validate "$data/applications/pelmora.desktop"
check "metainfo valid" quiet appstreamcli validate --no-net "$data/metainfo/fr.talvik.Pelmora.metainfo.xml"

# Pelmora opens no file type by default: a double click on a file of any type, an unknown one
# (application/octet-stream) included, never starts it. The install refreshed the desktop database.
not_the_default() {
    ! gio mime "$1" 2>/dev/null | grep -qF pelmora.desktop
}
for type in application/octet-stream text/plain image/png application/pdf application/zip inode/directory; do
    check "not the default application for $type" not_the_default "$type"
done

# A second install replaces the program and keeps the user's settings and histories.
printf '[OPTIONS]\nchk_SAME=1\n' >"$prefix/Pelmora.ini"
printf 'TRAVAUX\n' >"$prefix/DOSSIERS.TXT"
"$root/scripts/install-user.sh" --prefix "$prefix/" "$pelmora" >/dev/null
check "settings kept by a reinstall" grep -qxF "chk_SAME=1" "$prefix/Pelmora.ini"

# A program folder whose name needs every kind of quoting, with a stand-in that records its arguments.
odd="$work/odd \"name\" \$HOME \`x\` back\\slash's été"
export RECORD="$work/record"
cat >"$work/recorder" <<'END'
#!/bin/bash
printf '%s\0' "$@" >"$RECORD"
END
chmod +x "$work/recorder"
"$root/scripts/install-user.sh" --prefix "$odd" "$work/recorder" >/dev/null
mkdir -p "$work/files"
touch "$work/files/a b.txt" "$work/files/c.txt"

gio launch "$data/applications/pelmora.desktop" "$work/files/a b.txt" "$work/files/c.txt" 2>/dev/null
check "launcher starts the program with the files" same_arguments "$RECORD" "$work/files/a b.txt" "$work/files/c.txt"

# Nautilus passes the selected names as arguments, relative to the folder it runs the script in.
rm -f "$RECORD"
(cd "$work/files" && "$data/nautilus/scripts/Pelmora" "a b.txt" $'new\nline.txt' "/elsewhere/d e.txt")
check "Nautilus script resolves and quotes the names" same_arguments "$RECORD" \
    "$work/files/a b.txt" "$work/files/new"$'\n'"line.txt" "/elsewhere/d e.txt"

# A crafted selection: the folder "evil⏎" holds "home/user/", which holds the file "important.doc⏎-x";
# read line by line, its path names the user's own /home/user/important.doc. The script runs as Nautilus
# runs it: in the folder shown, the selected name as the one argument, the newline-separated lists set.
shown=$work/files/$'evil\n'/home/user
crafted=$shown/$'important.doc\n-x'
mkdir -p "$shown"
touch "$crafted"
run_as_nautilus() {
    (cd "$shown" && env NAUTILUS_SCRIPT_SELECTED_FILE_PATHS="$crafted"$'\n' \
        NAUTILUS_SCRIPT_SELECTED_URIS="file://${work// /%20}/files/evil%0A/home/user/important.doc%0A-x"$'\n' \
        NAUTILUS_SCRIPT_CURRENT_URI="file://${work// /%20}/files/evil%0A/home/user" \
        "$data/nautilus/scripts/Pelmora" "$@")
}
rm -f "$RECORD"
run_as_nautilus $'important.doc\n-x'
check "Nautilus script passes a name with line breaks as one file" same_arguments "$RECORD" "$crafted"
# Without arguments only the lists are left, and they cannot be trusted: nothing is started.
rm -f "$RECORD"
run_as_nautilus
sleep 0.5
check "Nautilus script never reads the path list" test ! -e "$RECORD"

# A folder name that no launcher could start is refused before anything is written.
check "a % in the folder is refused" refused --prefix "$work/100%" "$pelmora"
check "nothing written for a refused folder" test ! -e "$work/100%"

# Uninstall: every entry goes, the settings stay with their folder; an emptied folder goes.
"$root/scripts/uninstall-user.sh" --prefix "$odd" >/dev/null
check "odd program folder removed" test ! -e "$odd"
"$root/scripts/uninstall-user.sh" >/dev/null
for gone in "$prefix/Pelmora" "$data/applications/pelmora.desktop" "$data/kio/servicemenus/pelmora.desktop" \
    "$data/nautilus/scripts/Pelmora" "$data/metainfo/fr.talvik.Pelmora.metainfo.xml" \
    "$data/icons/hicolor/32x32/apps/pelmora.png" "$data/icons/hicolor/256x256/apps/pelmora.png"; do
    check "removed: ${gone#"$HOME"/}" test ! -e "$gone"
done
check "settings kept by the uninstall" test -f "$prefix/Pelmora.ini"
check "histories kept by the uninstall" test -f "$prefix/DOSSIERS.TXT"

# An install into an empty home, then the uninstall: the home is empty again, the folders the install
# made included.
export HOME="$work/empty home"
mkdir "$HOME"
"$root/scripts/install-user.sh" "$pelmora" >/dev/null
"$root/scripts/uninstall-user.sh" >/dev/null
check "the uninstall leaves the home as it found it" test -z "$(find "$HOME" -mindepth 1)"

# "--prefix=~/folder" reaches the script with its "~" (no shell expands it there): it names a folder of the
# home, as ~/folder does, never one named "~" in the working folder. The uninstall finds it the same way and
# leaves the home itself in place.
mkdir "$work/cwd"
for case in "~/Outils/Pelmora|$HOME/Outils/Pelmora" "~|$HOME"; do
    given=${case%%|*} folder=${case#*|}
    (cd "$work/cwd" && "$root/scripts/install-user.sh" --prefix="$given" "$pelmora" >/dev/null)
    check "--prefix=$given installs into ${folder#"$work"/}" test -x "$folder/Pelmora"
    check "--prefix=$given makes no folder named ~" test ! -e "$work/cwd/~"
    (cd "$work/cwd" && "$root/scripts/uninstall-user.sh" --prefix="$given" >/dev/null)
    check "--prefix=$given: the home stays" test -d "$HOME"
    check "--prefix=$given: the uninstall leaves the home as it found it" test -z "$(find "$HOME" -mindepth 1)"
    rm -rf "$work/cwd/~"
done

if [ "$failures" -ne 0 ]; then
    printf '%d check(s) failed\n' "$failures" >&2
    exit 1
fi
printf 'install_user: all checks passed\n'
