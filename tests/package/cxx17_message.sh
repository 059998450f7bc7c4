#!/usr/bin/env bash
# A program that uses vgafx, compiled as C++17 by mistake, stops at one error naming C++20 at
# the top of the header, and nothing inside the library's headers reports anything else; as
# C++20 the same source compiles.
#   cxx17_message.sh CXX SOURCE
set -euo pipefail
cxx=$1 source_dir=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
includes=(-I"$source_dir/include" -I"$source_dir/pc/shared/include")
echo '#include <pc.h>' >"$work/pc_alone.cpp"

# check WHAT SOURCE HEADER: the C++17 compile fails, its first error is HEADER's message, and it
# is the only error reported from inside the library's folders.
check() {
    local what=$1 source=$2 header=$3
    "$cxx" -std=c++20 -fsyntax-only "${includes[@]}" "$source" ||
        fail "$what does not compile as C++20"
    if "$cxx" -std=c++17 -fsyntax-only "${includes[@]}" "$source" >"$work/out" 2>&1; then
        fail "$what compiles as C++17"
    fi
    local first inside
    first=$(grep -m1 'error' "$work/out")
    [[ $first == *"/$header:"*"$header needs C++20 or later: compile with -std=c++20"* ]] ||
        fail "$what: the first error is not the C++20 message of $header but: $first"
    inside=$(grep 'error' "$work/out" | grep -c -e "$source_dir/include/" -e "$source_dir/pc/" || true)
    [ "$inside" -eq 1 ] || fail "$what: the library's headers report $inside errors:
$(cat "$work/out")"
    echo "$what as C++17: $first"
}

check "the palette chart example" "$source_dir/examples/palette_chart.cpp" vgafx.h
check "a program that includes <pc.h> alone" "$work/pc_alone.cpp" pc.h
