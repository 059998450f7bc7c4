#!/usr/bin/env bash
# INT86.COM in DOSBox: int86() calls the machine's own handlers, with the registers in and out,
# the flags after the call and the carry in x.cflag, as DOS and the BIOS answer them.
# Extra arguments: INT86.COM, the lines it must write.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/INT86.COM"
sed 's/$/\r/' "$2" >"$work/expected.txt"
status=0
dos_session 60 "INT86 > OUT.TXT" || status=$?
[ "$status" -ne 124 ] || fail "INT86.COM did not finish within 60 s"
[ -f "$work/c/OUT.TXT" ] || fail "INT86.COM did not run (see $work/dosbox.log)"
diff -u "$work/expected.txt" "$work/c/OUT.TXT" >&2 ||
    fail "int86 gave other answers than the machine's: $work/c/OUT.TXT"
cat "$2"
