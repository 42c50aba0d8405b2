#!/bin/bash
# Removes what scripts/install-user.sh put in place for the current user. The settings file and
# the history files beside the program are the user's: they stay, and so does their folder.
#
# Usage: scripts/uninstall-user.sh [--prefix FOLDER]
#   --prefix  the folder given to the install (default: ~/.local/opt/pelmora)
set -euo pipefail

prefix=$HOME/.local/opt/pelmora

fail() {
    printf 'uninstall-user.sh: %s\n' "$1" >&2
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
        sed -n 's/^# \{0,1\}//; 5,6p' "${BASH_SOURCE[0]}"
        exit 0
        ;;
    *)
        fail "unknown argument $1"
        ;;
    esac
done

[ -n "$prefix" ] || fail "empty --prefix"
case $prefix in
/*) ;;
*) prefix=$PWD/$prefix ;;
esac
prefix=${prefix%/}
data_home=${XDG_DATA_HOME:-$HOME/.local/share}

rm -f "$prefix/Pelmora" \
    "$data_home/applications/pelmora.desktop" \
    "$data_home/kio/servicemenus/pelmora.desktop" \
    "$data_home/nautilus/scripts/Pelmora" \
    "$data_home/metainfo/fr.talvik.Pelmora.metainfo.xml"
for size in 32 48 64 128 256; do
    rm -f "$data_home/icons/hicolor/${size}x$size/apps/pelmora.png"
done

if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$data_home/applications" 2>/dev/null || true
fi
if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$data_home/icons/hicolor/icon-theme.cache" ]; then
    gtk-update-icon-cache -q -t -f "$data_home/icons/hicolor" || true
fi

# An empty program folder goes; one that still holds settings or histories is left to the user.
if [ -d "$prefix" ] && ! rmdir "$prefix" 2>/dev/null; then
    printf 'Pelmora removed; its settings and histories stay in %s\n' "$prefix"
else
    printf 'Pelmora removed\n'
fi
