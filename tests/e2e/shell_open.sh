#!/bin/bash
# The folder opened at the end is the one created, whatever the stored place looks like: a place written
# with a doubled "/" at its start reaches the file manager as a file:// URL of the cleaned path, never as
# a host name.
set -euo pipefail

pelmora=${1:?usage: shell_open.sh PATH-TO-BUILT-Pelmora}
source "$(dirname "${BASH_SOURCE[0]}")/support/x11.sh"

start_x
install_copy "$pelmora"
mkdir -p "$work/in" "$home/Mes Dossiers"
printf 'a' >"$work/in/a.txt"
printf '[OPTIONS]\nchk_PREFIX=0\nDOSSIER=/%s/./Mes Dossiers/\n' "$home" >"$app/Pelmora.INI"

start_pelmora "$work/in/a.txt"
enter_name devis
wait_pelmora 60 || fail "the program did not end after Enter"
[ "$pelmora_code" -eq 0 ] || fail "exit code $pelmora_code"

[ -f "$home/Mes Dossiers/DEVIS/a.txt" ] || fail "the file is not in the new folder"
for _ in $(seq 50); do
    [ -s "$work/opened" ] && break
    sleep 0.1
done
expected="file://${home// /%20}/Mes%20Dossiers/DEVIS/"
[ "$(cat "$work/opened" 2>/dev/null)" = "$expected" ] ||
    fail "the file manager was asked for '$(cat "$work/opened" 2>/dev/null)', not '$expected'"
echo "shell_open: ok"
