#!/bin/sh
# Configures and builds the web page of the sources in $1 into the folder $2 with emcmake, as a
# user would; the browser tests open what it makes.
set -eu
emcmake cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release >"$2.configure.log" 2>&1 ||
  { cat "$2.configure.log"; exit 1; }
cmake --build "$2"
