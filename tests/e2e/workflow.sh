#!/bin/bash
# The create-and-move road with the built program under a private X server: three files, a typed name,
# Enter. The folder appears on the desktop with the three files (bytes, times, prefixed names), the sources
# are in the trash with their .trashinfo, the folder is opened, the histories and settings are saved, and
# the program ends with 0.
set -euo pipefail

pelmora=${1:?usage: workflow.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
mkdir -p "$work/in/deux" "$work/originals"
sources=("$work/in/un.txt" "$work/in/deux/offre finale.pdf" "$work/in/été.bin")
for s in "${sources[@]}"; do
    head -c $((4096 + RANDOM)) /dev/urandom >"$s"
    touch -d "2001-02-03 04:05:06" "$s"
    cp -p "$s" "$work/originals/$(basename "$s")"
done

start_pelmora "${sources[@]}"
enter_name devis
wait_pelmora 60 || fail "the program did not end after Enter"
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code"

target=$home/Desktop/DEVIS
[ -d "$target" ] || fail "no folder $target (desktop holds: $(ls -A "$home/Desktop"))"
for s in "${sources[@]}"; do
    name=$(basename "$s")
    landed=$target/DEVIS_$name
    [ -f "$landed" ] || fail "missing $landed (folder holds: $(ls -A "$target"))"
    cmp -s "$landed" "$work/originals/$name" || fail "bytes differ in $landed"
    [ "$(stat -c %Y "$landed")" = "$(stat -c %Y "$work/originals/$name")" ] || fail "time differs on $landed"
    [ ! -e "$s" ] || fail "source still in place: $s"
    trashed=$home/.local/share/Trash/files/$name
    cmp -s "$trashed" "$work/originals/$name" || fail "not in the trash with its bytes: $name"
    info=$home/.local/share/Trash/info/$name.trashinfo
    grep -q '^DeletionDate=' "$info" || fail "no .trashinfo for $name"
done
grep -qx "Path=$work/in/un.txt" "$home/.local/share/Trash/info/un.txt.trashinfo" ||
    fail "the .trashinfo does not name the source: $(cat "$home/.local/share/Trash/info/un.txt.trashinfo")"
[ "$(ls -A "$target" | wc -l)" -eq 3 ] || fail "the folder holds more than the three files: $(ls -A "$target")"
grep -qx "file://$target/\?" "$work/opened" 2>/dev/null || grep -qx "$target/\?" "$work/opened" 2>/dev/null ||
    fail "the folder was not opened (asked: $(cat "$work/opened" 2>/dev/null))"
grep -q "^$target/" "$app/CHEMINS.TXT" || fail "the created folder is not in CHEMINS.TXT"
grep -q "^DEVIS" "$app/DOSSIERS.TXT" || fail "the name is not in DOSSIERS.TXT"
grep -q "^FICHIER=DEVIS" "$app/Pelmora.INI" || fail "the name is not in Pelmora.INI"
echo "workflow: ok"
