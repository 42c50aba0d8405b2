#!/bin/bash
# Builds the settings-file fuzz target with libFuzzer and AddressSanitizer and runs it for a bounded time,
# from the seeds in bench/fuzz_seeds. Everything it makes stays in the build folder: the target, the corpus
# it grows (corpus/), its log (fuzz.log) and any input that fails the check (findings/).
# Usage: bench/run_fuzz.sh [build folder] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-fuzz}" && cd "${1:-$root/build-fuzz}" && pwd)"
seconds="${2:-60}"
mkdir -p "$out/corpus" "$out/findings"

clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address -I"$root" \
    "$root/bench/fuzz_ini.cpp" "$root/platform/IniFiles.cpp" "$root/platform/Numbers.cpp" \
    "$root/platform/Classes.cpp" "$root/platform/FileSystem.cpp" "$root/platform/SysUtils.cpp" \
    $(pkg-config --cflags --libs Qt6Core gio-2.0) -o "$out/fuzz_ini"

# New inputs go to the first folder, the corpus; the seeds are only read. Run from the build folder, so that
# nothing the engine writes lands in the caller's folder.
cd "$out"
"$out/fuzz_ini" -max_total_time="$seconds" -max_len=4096 -timeout=10 -artifact_prefix="$out/findings/" \
    "$out/corpus" "$root/bench/fuzz_seeds" 2>"$out/fuzz.log" || {
    tail -40 "$out/fuzz.log"
    printf 'The input that failed is in %s\n' "$out/findings" >&2
    exit 1
}
grep -E '^#[0-9]+[[:space:]]+DONE' "$out/fuzz.log"
grep -E '^Done [0-9]+ runs' "$out/fuzz.log"
