#!/usr/bin/env bash
# DELAY.COM in DOSBox: delay() waits the time asked for, counted in BIOS ticks.
# Extra argument: DELAY.COM.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/DELAY.COM"
status=0
dos_session 60 "DELAY > DELAY.TXT" "IF ERRORLEVEL 1 ECHO failed > DELAY.ERR" || status=$?
[ "$status" -ne 124 ] || fail "DELAY.COM did not finish within 60 s"
[ -f "$work/c/DELAY.TXT" ] || fail "DELAY.COM did not run (see $work/dosbox.log)"
tr -d '\r' <"$work/c/DELAY.TXT"
if grep -q FAIL "$work/c/DELAY.TXT" || [ -s "$work/c/DELAY.ERR" ] ||
    [ "$(grep -c ', ok$' <(tr -d '\r' <"$work/c/DELAY.TXT"))" -ne 2 ]; then
    fail "delay() did not wait as asked"
fi
