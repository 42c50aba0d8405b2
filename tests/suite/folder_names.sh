#!/bin/bash
# The build from a checkout in a folder named as users name theirs: blanks, accents, parentheses, an
# apostrophe, "&", "$" and brackets. A copy of the sources there is configured afresh; every source of each
# library is found, and the steps the build runs through the shell succeed: the resources, and the meta-object
# code of the first library (the others' wait for the libraries they link, which would make this test long).
set -euo pipefail

root=${1:?usage: folder_names.sh SOURCE-FOLDER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

checkout="$work/Copie (2) d'Anne R&D \$HOME é [1]"
mkdir "$checkout"
# What the program's build reads; the tests and the benchmarks are left out to keep it short.
cp -R "$root/CMakeLists.txt" "$root/app" "$root/platform" "$root/utility" "$root/resources" "$checkout/"
build=$checkout/build
cmake -S "$checkout" -B "$build" -G Ninja -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >"$work/configure.log" 2>&1 ||
    fail "the configure failed: $(tail -n 20 "$work/configure.log")"

targets=$(ninja -C "$build" -t targets all)
for library in platform utility; do
    sources=$(find "$checkout/$library" -maxdepth 1 -name '*.cpp' | wc -l)
    objects=$(grep -c "^$library/CMakeFiles/pelmora_$library\.dir/[^/]*\.cpp\.o:" <<<"$targets" || true)
    [ "$objects" -eq "$sources" ] || fail "$library: $objects of its $sources sources are built"
done

# The resources' object: rcc's output, then its compile.
resources=$(sed -n 's|^\([^/][^:]*/qrc_pelmora\.cpp\.o\): .*|\1|p' <<<"$targets")
[ -n "$resources" ] || fail "no step compiles the resources"
ninja -C "$build" "$resources" pelmora_platform_autogen >"$work/build.log" 2>&1 ||
    fail "the build failed: $(tail -n 20 "$work/build.log")"
echo "folder_names: ok"
