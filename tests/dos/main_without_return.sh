#!/usr/bin/env bash
# A program whose main ends without a return statement, valid C++ (main returns 0 then), built
# for DOS: it ends with ERRORLEVEL 0 and DOS carries on with the next command, having drawn what
# the same program draws on the host. Compiled as freestanding code, main would have no return
# at all and run on into whatever code the linker put after it.
# Extra arguments: MAINRET.COM, the host build of the same program.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/MAINRET.COM"
VGAFX_DISPLAY=none VGAFX_KEY_AFTER=3 VGAFX_DUMP="$work/host.bin" "$2" </dev/null ||
    fail "the host build of the program failed"
status=0
# ERRORLEVEL N is true for N and above; DOSBox makes the file of a redirection whose command is
# not run, empty.
dos_session 60 "SET VGAFX_KEY_AFTER=3" "SET VGAFX_DUMP=C:\\DOS.BIN" "MAINRET" \
    "IF ERRORLEVEL 1 ECHO 1 > STATUS.TXT" "ECHO next > NEXT.TXT" || status=$?
[ "$status" -ne 124 ] || fail "MAINRET.COM did not end within 60 s (main ran on past its end)"
grep -q next "$work/c/NEXT.TXT" 2>/dev/null || fail "DOS did not carry on after MAINRET.COM"
[ ! -s "$work/c/STATUS.TXT" ] || fail "MAINRET.COM ended with ERRORLEVEL 1 or more, not 0"
same_screen "$work/host.bin" "$work/c/DOS.BIN" "the program's screen"
echo "main without a return statement: the host's screen, ERRORLEVEL 0, DOS carries on"
