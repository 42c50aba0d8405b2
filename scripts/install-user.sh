#!/bin/bash
# Installs Pelmora for the current user, without root: the program in a folder the user owns (it
# keeps its settings and histories beside itself), plus the launcher, the send-to entries of
# Nautilus and Dolphin, the icons and the AppStream metainfo.
#
# Usage: scripts/install-user.sh [--prefix FOLDER] [PATH-TO-BUILT-Pelmora]
#   --prefix  where the program goes (default: ~/.local/opt/pelmora)
#   binary    a built Pelmora executable (default: build/app/Pelmora in the source tree)
set -euo pipefail

source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=$HOME/.local/opt/pelmora
binary=$source_root/build/app/Pelmora

usage() {
    sed -n 's/^# \{0,1\}//; 6,8p' "${BASH_SOURCE[0]}"
}

fail() {
    printf 'install-user.sh: %s\n' "$1" >&2
    exit 1
}

while [ "$#" -gt 0 ]; do
    case $1 in
    --prefix)
        [ "$#" -ge 2 ] || fail "--prefix needs a folder"
        prefix=$2
        shift 2
        ;;
    --prefix=*)
        prefix=${1#--prefix=}
        shift
        ;;
    -h | --help)
        usage
        exit 0
        ;;
    -*)
        fail "unknown option $1"
        ;;
    *)
        binary=$1
        shift
        ;;
    esac
done

if [ ! -f "$binary" ] || [ ! -x "$binary" ]; then
    fail "no built Pelmora at $binary (build it first, or give its path)"
fi
[ -n "$prefix" ] || fail "empty --prefix"
case $prefix in
/*) ;;
*) prefix=$PWD/$prefix ;;
esac
# A launcher's Exec line cannot carry a line break, and GLib-based desktops refuse a launcher whose
# program path holds "%" even when it is escaped as the desktop entry format says.
case $prefix in
*$'\n'* | *%*) fail "the folder's name may hold neither a line break nor \"%\": $prefix" ;;
esac
prefix=${prefix%/}

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
target=$prefix/Pelmora

# Quotes a path for the Exec key of a desktop entry: inside double quotes, then the entry's own
# backslash escaping on top.
desktop_exec() {
    local s=$1
    s=${s//\\/\\\\}
    s=${s//\"/\\\"}
    s=${s//\`/\\\`}
    s=${s//\$/\\\$}
    s=${s//\\/\\\\}
    printf '"%s"' "$s"
}

# Writes a file from a template with @KEY@ replaced, through a temporary file renamed into place.
fill_template() {
    local template=$1 destination=$2 key=$3 value=$4 mode=$5 text
    text=$(<"$template")
    text=${text//"@$key@"/"$value"}
    mkdir -p "$(dirname "$destination")"
    printf '%s\n' "$text" >"$destination.tmp.$$"
    chmod "$mode" "$destination.tmp.$$"
    mv -f "$destination.tmp.$$" "$destination"
}

# The copy lands beside the old binary and is renamed over it, so a running Pelmora is not hit
# and the settings and histories in the folder stay.
mkdir -p "$prefix"
[ -w "$prefix" ] || fail "$prefix is not writable by $(id -un)"
cp -f "$binary" "$target.tmp.$$"
chmod 755 "$target.tmp.$$"
mv -f "$target.tmp.$$" "$target"

exec_value=$(desktop_exec "$target")
fill_template "$source_root/packaging/pelmora.desktop.in" "$data_home/applications/pelmora.desktop" EXEC "$exec_value" 644
fill_template "$source_root/packaging/pelmora-servicemenu.desktop.in" "$data_home/kio/servicemenus/pelmora.desktop" \
    EXEC "$exec_value" 755
fill_template "$source_root/packaging/nautilus-script.in" "$data_home/nautilus/scripts/Pelmora" PELMORA \
    "$(printf '%q' "$target")" 755

mkdir -p "$data_home/metainfo"
install -m 644 "$source_root/packaging/fr.talvik.Pelmora.metainfo.xml" "$data_home/metainfo/fr.talvik.Pelmora.metainfo.xml"

pictures=$source_root/resources/pictures
for size in 32 48 64 128 256; do
    picture=$pictures/mainicon-$size.png
    [ "$size" -ne 32 ] || picture=$pictures/mainicon.png
    mkdir -p "$data_home/icons/hicolor/${size}x$size/apps"
    install -m 644 "$picture" "$data_home/icons/hicolor/${size}x$size/apps/pelmora.png"
done

# The desktop picks up the new launcher and icons sooner with fresh caches; an icon cache that is
# already there must be rebuilt, or it hides the new icons. Both tools are optional.
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$data_home/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$data_home/icons/hicolor/icon-theme.cache" ]; then
    gtk-update-icon-cache -q -t -f "$data_home/icons/hicolor" || true
fi

printf 'Pelmora installed in %s\n' "$prefix"
printf 'Launcher: %s\n' "$data_home/applications/pelmora.desktop"
