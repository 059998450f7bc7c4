#!/bin/sh
# Configures and builds the web page of the sources in $1 into the folder $2 with emcmake, as a
# user would, and the tests' own small pages beside it; the browser tests open what it makes.
set -eu
emcmake cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DVGAFX_WEB_TEST_PAGES=ON >"$2.configure.log" 2>&1 ||
  { cat "$2.configure.log"; exit 1; }
cmake --build "$2"
