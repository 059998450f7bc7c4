#!/usr/bin/env bash
# A keystroke typed before PIXSHOW.COM starts ends it after one pass; its redirected output is
# the banner with CR LF line ends. Without a key it keeps drawing.
# Extra argument: PUTKEY.COM, which puts the keystroke into the BIOS keyboard buffer.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

putkey=$1
cp "$putkey" "$work/c/PUTKEY.COM"

# The banner: the host build's standard output with each \n written as CR LF.
VGAFX_DISPLAY=none "$host" </dev/null | sed 's/$/\r/' >"$work/banner.txt"
[ -s "$work/banner.txt" ] || fail "the host build printed no banner"

# With a key waiting. VGAFX_DUMP only records the screen; the key alone ends the program.
status=0
dos_session 60 "PUTKEY" "IF ERRORLEVEL 1 ECHO full > PUTKEY.ERR" "set VGAFX_DUMP=C:\\DUMP.BIN" \
    "PIXSHOW > OUT.TXT" || status=$?
[ "$status" -ne 124 ] || fail "with a key waiting, PIXSHOW.COM did not end within 60 s"
[ ! -s "$work/c/PUTKEY.ERR" ] || fail "PUTKEY.COM found the BIOS keyboard buffer full"
[ -f "$work/c/OUT.TXT" ] || fail "PIXSHOW.COM did not run (see $work/dosbox.log)"
cmp "$work/banner.txt" "$work/c/OUT.TXT" ||
    fail "the redirected output is not the banner with CR LF: $work/c/OUT.TXT, expected $work/banner.txt"
host_dump 1 "$work/host1.bin"
same_screen "$work/host1.bin" "$work/c/DUMP.BIN" "with a key waiting"
echo "with a key waiting: one pass, then the banner with CR LF"

# A VGAFX_KEY_AFTER that is no pass count is ignored (with a message on the console), so the
# typed key ends the program; reading the digits in front would draw 12 passes instead.
rm -f "$work/c/OUT.TXT" "$work/c/DUMP.BIN"
status=0
dos_session 60 "set VGAFX_KEY_AFTER=12x" "PUTKEY" "set VGAFX_DUMP=C:\\DUMP.BIN" "PIXSHOW > OUT.TXT" ||
    status=$?
[ "$status" -ne 124 ] || fail "with VGAFX_KEY_AFTER=12x and a key waiting, PIXSHOW.COM did not end"
same_screen "$work/host1.bin" "$work/c/DUMP.BIN" "with VGAFX_KEY_AFTER=12x and a key waiting"
echo "VGAFX_KEY_AFTER=12x: ignored, the key ends the program after one pass"

# Without a key, the program is still drawing when the time runs out, and has printed nothing.
rm -f "$work/c/OUT.TXT" "$work/c/DUMP.BIN"
status=0
dos_session 5 "set VGAFX_DUMP=C:\\DUMP.BIN" "PIXSHOW > OUT.TXT" || status=$?
[ "$status" -eq 124 ] || fail "without a key, PIXSHOW.COM ended by itself (status $status)"
[ -f "$work/c/OUT.TXT" ] || fail "without a key, PIXSHOW.COM was not started within 5 s"
[ ! -s "$work/c/OUT.TXT" ] || fail "without a key, PIXSHOW.COM printed its banner"
[ ! -e "$work/c/DUMP.BIN" ] || fail "without a key, PIXSHOW.COM left mode 13h"
echo "without a key: still drawing after 5 s"
