#!/usr/bin/env bash
# The quick start on a machine with only what the demo needs: GoogleTest, libpng and giflib,
# which only the tests use, are hidden from find_package. The configure goes through and says
# once that the tests are skipped and why, the demo builds and runs, and ctest in that folder
# reports the one skipped test that says why.
#   quick_start_build.sh SOURCE WORK BANNER_FILE CXX GENERATOR
# CXXFLAGS, if set, are the flags of the outer build (sanitizers, say); this build uses them too.
set -euo pipefail
source_dir=$1 work=$2 banner_file=$3 cxx=$4 generator=$5

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
build=$work/build
cmake -S "$source_dir" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON >"$work/configure.log" 2>&1 ||
    fail "the configure failed: $(cat "$work/configure.log")"
said=$(grep -c 'tests are skipped' "$work/configure.log" || true)
[ "$said" -eq 1 ] || fail "the configure said $said times that the tests are skipped, not once:
$(cat "$work/configure.log")"
line=$(grep 'tests are skipped' "$work/configure.log")
for library in GoogleTest libpng giflib; do
    [[ $line == *"$library"* ]] || fail "the configure's line does not name $library: $line"
done
echo "$line"

cmake --build "$build" -j2 --target pixshow >"$work/build.log" 2>&1 ||
    fail "the demo did not build: $work/build.log"
VGAFX_DISPLAY=none VGAFX_KEY_AFTER=1 "$build/pixshow" </dev/null >"$work/banner.txt"
cmp -s "$work/banner.txt" "$banner_file" || fail "the demo printed: $(cat "$work/banner.txt")"
echo "the demo builds and runs"

ctest --test-dir "$build" >"$work/ctest.log" 2>&1 || fail "ctest failed: $(cat "$work/ctest.log")"
if ! grep -q 'tests\.missing_libraries .*Skipped' "$work/ctest.log" ||
    ! grep -q 'out of 1$' "$work/ctest.log"; then
    fail "ctest did not report the one skipped test: $(cat "$work/ctest.log")"
fi
echo "ctest: $(grep 'out of' "$work/ctest.log")"
