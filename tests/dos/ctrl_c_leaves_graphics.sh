#!/usr/bin/env bash
# Ctrl+C while PIXSHOW.COM runs (DOS's INT 23h from the keyboard poll) ends it in text mode, not
# with the prompt drawn over mode 13h: the dump asked for is written (the screen as the stop
# found it), or a line says why not, with the lines held since the start; no banner; exit
# status 1. CTRLC.COM types the Ctrl+C and makes DOSBox check for it as MS-DOS does.
# Extra arguments: CTRLC.COM, SCREEN.COM.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/CTRLC.COM"
cp "$2" "$work/c/SCREEN.COM"

status=0
dos_session 60 "set VGAFX_DUMP=C:\\D.BIN" "CTRLC" "PIXSHOW > OUT1.TXT" \
    "IF ERRORLEVEL 1 ECHO 1 > STATUS1.TXT" "SCREEN > SCREEN1.TXT" \
    "set VGAFX_KEY_AFTER=12x" "set VGAFX_DUMP=C:\\NODIR\\D.BIN" "CTRLC" "PIXSHOW > OUT2.TXT" \
    "IF ERRORLEVEL 1 ECHO 1 > STATUS2.TXT" "SCREEN > SCREEN2.TXT" || status=$?
[ "$status" -ne 124 ] || fail "Ctrl+C did not end PIXSHOW.COM within 60 s (see $work/dosbox.log)"

for i in 1 2; do
    screen=$(screen_lines "$work/c/SCREEN$i.TXT")
    [ "$(head -1 <<<"$screen")" = "mode 03" ] ||
        fail "case $i: after Ctrl+C the screen is in mode $(head -1 <<<"$screen"), not text mode 03"
    [ -f "$work/c/OUT$i.TXT" ] || fail "case $i: PIXSHOW.COM did not run (see $work/dosbox.log)"
    [ ! -s "$work/c/OUT$i.TXT" ] || fail "case $i: the banner was printed after Ctrl+C"
    [ -s "$work/c/STATUS$i.TXT" ] || fail "case $i: the exit status after Ctrl+C is 0"
done

# The Ctrl+C waits from the start, so the first poll, after one pass, finds it.
host_dump 1 "$work/host1.bin"
same_screen "$work/host1.bin" "$work/c/D.BIN" "stopped by Ctrl+C"
echo "Ctrl+C: text mode, the dump of the first pass, no banner, status 1"

screen=$(screen_lines "$work/c/SCREEN2.TXT")
for line in 'vgafx: VGAFX_KEY_AFTER="12x" has characters after the number; ignoring it, a rea' \
    'vgafx: cannot write VGAFX_DUMP="C:\NODIR\D.BIN": path not found'; do
    grep -qxF "$line" <<<"$screen" || fail "after Ctrl+C the screen does not show
  $line
but:
$screen"
done
echo "Ctrl+C with a dump into a missing folder: text mode, both lines held since the start"
