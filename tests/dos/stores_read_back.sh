#!/usr/bin/env bash
# STORES.COM in DOSBox: the DOS PC's byte and word stores land where and in the order pc.h
# says, including the word at FFFFh that wraps to offset 0.
# Extra argument: STORES.COM.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/STORES.COM"
status=0
dos_session 60 "STORES > STORES.TXT" "IF ERRORLEVEL 1 ECHO failed > STORES.ERR" || status=$?
[ "$status" -ne 124 ] || fail "STORES.COM did not finish within 60 s"
[ -f "$work/c/STORES.TXT" ] || fail "STORES.COM did not run (see $work/dosbox.log)"
tr -d '\r' <"$work/c/STORES.TXT"
if grep -q FAIL "$work/c/STORES.TXT" || [ -s "$work/c/STORES.ERR" ] ||
    ! grep -q '^all stores as expected' "$work/c/STORES.TXT"; then
    fail "a store did not land as expected"
fi
