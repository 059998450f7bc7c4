#!/usr/bin/env bash
# PRINTF.COM in DOSBox: printf writes fixed texts to standard output with CR LF line ends and
# "%%" as "%", and returns the number of characters of the text.
# Extra arguments: PRINTF.COM, the expected output.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/PRINTF.COM"
status=0
dos_session 60 "PRINTF > OUT.TXT" || status=$?
[ "$status" -ne 124 ] || fail "PRINTF.COM did not finish within 60 s"
[ -f "$work/c/OUT.TXT" ] || fail "PRINTF.COM did not run (see $work/dosbox.log)"
cmp "$2" "$work/c/OUT.TXT" || fail "the output differs: $work/c/OUT.TXT, expected $2"
echo "printf: the expected bytes"
