#!/usr/bin/env bash
# PRINTF.COM in DOSBox writes the same bytes as the same program built for the host, each "\n"
# as CR LF, and ends with the same exit status (3, through exit() from inside a call): printf and
# sprintf with their conversions, widths and flags, puts, putchar, atoi, abs, the string and
# memory routines, rand and srand.
# Extra arguments: PRINTF.COM, the host build of the same program.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/PRINTF.COM"
twin=$2
host_status=0
"$twin" >"$work/host.txt" || host_status=$?
[ "$host_status" -eq 3 ] || fail "the host build ended with status $host_status, not 3"
sed 's/$/\r/' "$work/host.txt" >"$work/expected.txt"

status=0
# ERRORLEVEL N is true for N and above. (DOSBox makes the file of a redirection whose command is
# not run, empty.)
dos_session 60 "PRINTF > OUT.TXT" "IF ERRORLEVEL 3 ECHO 3 > ATLEAST3.TXT" \
    "IF ERRORLEVEL 4 ECHO 4 > ATLEAST4.TXT" || status=$?
[ "$status" -ne 124 ] || fail "PRINTF.COM did not finish within 60 s"
[ -f "$work/c/OUT.TXT" ] || fail "PRINTF.COM did not run (see $work/dosbox.log)"
diff -u "$work/expected.txt" "$work/c/OUT.TXT" >&2 ||
    fail "the DOS output differs from the host's: $work/c/OUT.TXT, expected $work/expected.txt"
if [ ! -s "$work/c/ATLEAST3.TXT" ] || [ -s "$work/c/ATLEAST4.TXT" ]; then
    fail "PRINTF.COM did not end with status 3"
fi
echo "printf and the C library: the host's $(wc -l <"$work/host.txt") lines, status 3"
