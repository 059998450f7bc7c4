#!/bin/sh
# Makes the tests' own wine prefix in $1 (never the user's ~/.wine) and leaves its wineserver
# running (-p) for the tests, which would otherwise each start and stop one. Windows close at once
# with no window manager to wait for (Managed=N). The prefix's desktop shows on the X display $2,
# or on none: wine binds it to the display of the first program that needs it.
set -eu
if [ -d "$1" ]; then WINEPREFIX="$1" wineserver -k 2>/dev/null || true; fi
rm -rf "$1"
mkdir -p "$1"
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ -n "${2:-}" ]; then export DISPLAY="$2"; fi
# The server and the services it starts outlive this script: none keeps its output open.
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
