#!/usr/bin/env bash
# DAC.COM in DOSBox, where DOSBox's VGA answers the ports and the video BIOS, reads back what the
# same program built for the host reads from the host's DAC: 6-bit registers, the index moving on
# after blue and wrapping at 255, the read and write indices and the state port, and the BIOS
# services and the ports reaching the same registers.
# Extra arguments: DAC.COM, the host build of the same program.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/DAC.COM"
VGAFX_DISPLAY=none "$2" </dev/null | sed 's/$/\r/' >"$work/expected.txt" ||
    fail "the host build of the DAC cases failed"
status=0
dos_session 60 "DAC > OUT.TXT" || status=$?
[ "$status" -ne 124 ] || fail "DAC.COM did not finish within 60 s"
[ -f "$work/c/OUT.TXT" ] || fail "DAC.COM did not run (see $work/dosbox.log)"
diff -u "$work/expected.txt" "$work/c/OUT.TXT" >&2 ||
    fail "the VGA's DAC answers differently from the host's: $work/c/OUT.TXT, expected $work/expected.txt"
tr -d '\r' <"$work/expected.txt"
