#!/bin/bash
# Installs Pelmora for the current user, without root: the program in a folder the user owns (it
# keeps its settings and histories beside itself), plus the launcher, the send-to entries of
# Nautilus and Dolphin, the icons and the AppStream metainfo. With --uninstall, removes them again.
#
# Usage: scripts/install-user.sh [--prefix FOLDER] [PATH-TO-BUILT-Pelmora]
#        scripts/install-user.sh --uninstall [--prefix FOLDER]
#   --prefix     where the program goes (default: ~/.local/opt/pelmora)
#   binary       a built Pelmora executable (default: build/app/Pelmora in the source tree)
#   --uninstall  remove what the install put in place; the settings and histories stay
set -euo pipefail

source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=$HOME/.local/opt/pelmora
binary=$source_root/build/app/Pelmora
action=install

fail() {
    printf '%s: %s\n' "$(basename "$0")" "$1" >&2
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
    --uninstall)
        action=uninstall
        shift
        ;;
    -h | --help)
        sed -n 's/^# \{0,1\}//; 6,10p' "${BASH_SOURCE[0]}"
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

[ -n "$prefix" ] || fail "empty --prefix"
# In --prefix=~/folder the shell leaves the "~" as it is: read it as the shell reads ~/folder.
case $prefix in
"~") prefix=$HOME ;;
"~/"*) prefix=${HOME%/}/${prefix#"~/"} ;;
esac
case $prefix in
/*) ;;
*) prefix=$PWD/$prefix ;;
esac
prefix=${prefix%/}

# Every file the install writes; the uninstall removes exactly these.
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
target=$prefix/Pelmora
launcher=$data_home/applications/pelmora.desktop
service_menu=$data_home/kio/servicemenus/pelmora.desktop
nautilus_script=$data_home/nautilus/scripts/Pelmora
metainfo=$data_home/metainfo/fr.talvik.Pelmora.metainfo.xml
icon_sizes=(32 48 64 128 256)
tahoma_folder=${PELMORA_TAHOMA_FOLDER:-/usr/share/wine/fonts}

icon_path() {
    printf '%s/icons/hicolor/%sx%s/apps/pelmora.png' "$data_home" "$1" "$1"
}

# The desktop sees the launcher and icons sooner with fresh caches; an icon cache that is already
# there must be rebuilt, or it hides the change. Both tools are optional; an emptied folder gets no cache.
refresh_caches() {
    local applications=$data_home/applications
    if command -v update-desktop-database >/dev/null 2>&1 && [ -n "$(ls -A "$applications" 2>/dev/null)" ]; then
        update-desktop-database -q "$applications" 2>/dev/null || true
    fi
    if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$data_home/icons/hicolor/icon-theme.cache" ]; then
        gtk-update-icon-cache -q -t -f "$data_home/icons/hicolor" || true
    fi
}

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

install_files() {
    if [ ! -f "$binary" ] || [ ! -x "$binary" ]; then
        fail "no built Pelmora at $binary (build it first, or give its path)"
    fi
    # A launcher's Exec line cannot carry a line break, and GLib-based desktops refuse a launcher
    # whose program path holds "%" even when it is escaped as the desktop entry format says.
    case $prefix in
    *$'\n'* | *%*) fail "the folder's name may hold neither a line break nor \"%\": $prefix" ;;
    esac

    # The copy lands beside the old program and is renamed over it, so a running Pelmora is not
    # hit and the settings and histories in the folder stay.
    mkdir -p "$prefix"
    [ -w "$prefix" ] || fail "$prefix is not writable by $(id -un)"
    cp -f "$binary" "$target.tmp.$$"
    chmod 755 "$target.tmp.$$"
    mv -f "$target.tmp.$$" "$target"

    local exec_value size picture
    exec_value=$(desktop_exec "$target")
    fill_template "$source_root/packaging/pelmora.desktop.in" "$launcher" EXEC "$exec_value" 644
    fill_template "$source_root/packaging/pelmora-servicemenu.desktop.in" "$service_menu" EXEC "$exec_value" 755
    fill_template "$source_root/packaging/nautilus-script.in" "$nautilus_script" PELMORA "$(printf '%q' "$target")" 755

    mkdir -p "$(dirname "$metainfo")"
    install -m 644 "$source_root/packaging/fr.talvik.Pelmora.metainfo.xml" "$metainfo"
    for size in "${icon_sizes[@]}"; do
        picture=$source_root/resources/pictures/mainicon-$size.png
        [ "$size" -ne 32 ] || picture=$source_root/resources/pictures/mainicon.png
        mkdir -p "$(dirname "$(icon_path "$size")")"
        install -m 644 "$picture" "$(icon_path "$size")"
    done
    refresh_caches

    printf 'Pelmora installed in %s\n' "$prefix"
    printf 'Launcher: %s\n' "$launcher"
    # The window is drawn in Tahoma, which only Wine's font package puts on a Linux system.
    if [ ! -f "$tahoma_folder/tahoma.ttf" ]; then
        printf 'Note: the window needs the font package fonts-wine (Tahoma); as root: apt-get install fonts-wine\n'
    fi
}

# Removes the folder $1 if it is empty, then each parent folder left empty inside the home folder.
remove_empty_folders() {
    local folder=$1
    rmdir "$folder" 2>/dev/null || return 0
    folder=$(dirname "$folder")
    while [[ $folder == "${HOME%/}"/* ]] && rmdir "$folder" 2>/dev/null; do
        folder=$(dirname "$folder")
    done
}

uninstall_files() {
    local size file
    local files=("$target" "$launcher" "$service_menu" "$nautilus_script" "$metainfo")
    for size in "${icon_sizes[@]}"; do
        files+=("$(icon_path "$size")")
    done
    rm -f "${files[@]}"
    # A desktop database left alone in its folder indexes nothing: it goes, and the folder with it.
    if [ "$(ls -A "$data_home/applications" 2>/dev/null)" = mimeinfo.cache ]; then
        rm -f "$data_home/applications/mimeinfo.cache"
    fi
    refresh_caches
    for file in "${files[@]}"; do
        remove_empty_folders "$(dirname "$file")"
    done

    # The program folder stays while it holds the user's settings or histories.
    if [ -d "$prefix" ]; then
        printf 'Pelmora removed; its settings and histories stay in %s\n' "$prefix"
    else
        printf 'Pelmora removed\n'
    fi
}

"${action}_files"
