#!/usr/bin/env bash
# Proves the installed package from outside: installs vgafx from BUILD into a fresh prefix, moves
# the prefix elsewhere, then builds the palette chart example against the moved copy twice, as a
# CMake project (find_package) and with pkg-config, runs each headless and checks its screen. The
# CMake project also builds the examples' DOS programs from the installed DOS PC, which must be
# the bytes the tree builds, where BUILD made them.
#   consumer_build.sh SOURCE BUILD WORK CHECKER CXX GENERATOR
# CXXFLAGS, if set, are the flags vgafx was built with (sanitizers, say); the consumer uses them too.
set -euo pipefail
source_dir=$1 build_dir=$2 work=$3 checker=$4 cxx=$5 generator=$6

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build_dir" --prefix "$work/staged" >"$work/install.log"
mv "$work/staged" "$work/moved"
prefix=$work/moved

for f in include/vgafx/vgafx.h include/vgafx/vgafx_fast.h include/vgafx/pc.h include/vgafx/conio.h \
         lib/cmake/vgafx/vgafxConfig.cmake lib/cmake/vgafx/vgafxConfigVersion.cmake \
         lib/pkgconfig/vgafx.pc lib/libvgafx_pc.a; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Nothing installed may name the prefix it was installed into.
if grep -rl "$work/staged" "$prefix"; then
  echo "the files above hold the install prefix, so the package cannot move"
  exit 1
fi

run_headless() {  # program dump
  VGAFX_DISPLAY=none VGAFX_KEY_AFTER=1 VGAFX_DUMP="$2" "$1" </dev/null
  "$checker" "$2"
}

# 1. A CMake project of its own, finding the package by CMAKE_PREFIX_PATH.
cmake -S "$source_dir/examples" -B "$work/cmake-build" -G "$generator" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log"
cmake --build "$work/cmake-build" >"$work/build.log"
run_headless "$work/cmake-build/palette_chart" "$work/cmake.dmp"
for com in PLASMA WORM KEYVIEW PALCHART; do
  [ -f "$build_dir/$com.COM" ] || continue
  cmp "$build_dir/$com.COM" "$work/cmake-build/$com.COM" ||
    { echo "$com.COM built from the install differs from the tree's"; exit 1; }
done

# 2. A plain compiler command with the flags pkg-config gives.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
read -r -a flags <<<"$(pkg-config --cflags --libs vgafx)"
# The headers need C++20, and a compiler may default to C++17: the flags must ask for it.
[[ " ${flags[*]} " == *" -std=c++20 "* ]] || { echo "pkg-config gives no -std=c++20: ${flags[*]}"; exit 1; }
read -r -a extra <<<"${CXXFLAGS:-}"
"$cxx" "${extra[@]}" "$source_dir/examples/palette_chart.cpp" "${flags[@]}" -o "$work/pkg-config-chart"
run_headless "$work/pkg-config-chart" "$work/pkg-config.dmp"
