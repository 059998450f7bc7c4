#!/usr/bin/env bash
# vgafx as a subproject of a user's project (add_subdirectory): a plain build makes the user's
# program and vgafx's library and nothing else, the parent's build type stays unset, and the
# program draws its chart; the demo comes only when the parent asks for it.
#   subproject_build.sh SOURCE WORK CHECKER CXX GENERATOR
# CXXFLAGS, if set, are the flags vgafx was built with (sanitizers, say); the user's build uses them.
set -euo pipefail
source_dir=$1 work=$2 checker=$3 cxx=$4 generator=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
build=$work/build
cmake -S "$source_dir/tests/package/subproject" -B "$build" -G "$generator" \
    -DCMAKE_CXX_COMPILER="$cxx" -DVGAFX_SOURCE="$source_dir" >"$work/configure.log"
cmake --build "$build" -j2 >"$work/build.log" || fail "the build failed: $work/build.log"

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -z "$build_type" ] || fail "the parent's build type was set to \"$build_type\""
echo "the parent's build type is still unset"

# Everything the build made that a user could run or link, outside CMake's own folders.
built=$(cd "$build" && find . -path '*/CMakeFiles' -prune -o -type f \
    \( -perm -u+x -o -name '*.a' -o -name '*.so' -o -iname '*.com' \) -print | sort)
expected=$'./chart\n./vgafx/pc/host/libvgafx_pc.a'
[ "$built" = "$expected" ] || fail "the build made more or other than the program and the library:
$built"
echo "built: $(tr '\n' ' ' <<<"$built")"

VGAFX_DISPLAY=none VGAFX_KEY_AFTER=1 VGAFX_DUMP="$work/chart.dmp" "$build/chart" </dev/null
"$checker" "$work/chart.dmp"

# Asked for, the demo is built as well.
cmake -S "$source_dir/tests/package/subproject" -B "$build" -DVGAFX_BUILD_DEMO=ON >>"$work/configure.log"
cmake --build "$build" -j2 >>"$work/build.log" || fail "the build with the demo failed: $work/build.log"
[ -x "$build/vgafx/pixshow" ] || fail "VGAFX_BUILD_DEMO=ON did not build the demo"
banner=$(VGAFX_DISPLAY=none VGAFX_KEY_AFTER=1 "$build/vgafx/pixshow" </dev/null)
[[ $banner == PIXSHOW* ]] || fail "the demo built as a subproject printed no banner: $banner"
echo "with VGAFX_BUILD_DEMO=ON: the demo too"
