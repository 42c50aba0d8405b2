#!/bin/bash
# Builds the settings-file fuzz target with libFuzzer and AddressSanitizer and runs it for a bounded time.
# Usage: bench/run_fuzz.sh [build folder] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
seconds="${2:-60}"
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I"$root" \
    "$root/bench/fuzz_ini.cpp" "$root/platform/IniFiles.cpp" "$root/platform/Numbers.cpp" \
    "$root/platform/Classes.cpp" "$root/platform/FileSystem.cpp" "$root/platform/SysUtils.cpp" \
    $(pkg-config --cflags --libs Qt6Core gio-2.0) -o "$out/fuzz_ini"

# Seeds: the shapes the program writes, and a file brought from Windows.
printf '[Pelmora]\r\nForm1=120:-4:387:433\r\n[OPTIONS]\r\nchk_SAME=1\r\nFICHIER=Donn\xe9es\r\n' >"$out/corpus/windows"
printf '\xef\xbb\xbf[OPTIONS]\nchk_SAME=0x10\nDOSSIER=/home/u/Bureau/\n; note\n[S]\nk=v' >"$out/corpus/utf8"
printf -- '-$FFFFFFFF' >"$out/corpus/number"

"$out/fuzz_ini" -max_total_time="$seconds" -max_len=4096 -timeout=10 "$out/corpus" 2>"$out/fuzz.log" || {
    tail -40 "$out/fuzz.log"
    exit 1
}
grep -E '^Done [0-9]+ runs' "$out/fuzz.log"
