#!/bin/sh
# Configures and builds the Windows PC of the sources in $1 into the folder $2 with the mingw-w64
# toolchain file, as a user would; the wine tests run the pixshow.exe it makes.
set -eu
cmake -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$1/pc/windows/mingw-w64.cmake" \
  -DVGAFX_WERROR=ON -DVGAFX_WINDOWS_TEST_TOOLS=ON >"$2.configure.log" 2>&1 || { cat "$2.configure.log"; exit 1; }
cmake --build "$2" -j4
