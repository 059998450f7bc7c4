#!/usr/bin/env bash
# PIXSHOW.COM refuses to start in one line on standard error, with exit status 1, on a PC
# without a VGA (DOSBox's EGA, CGA, Tandy and Hercules machines) before it touches A000h, and
# with less than 64 KiB of memory: the line stays on the screen when standard output is
# redirected, and nothing is drawn, printed or dumped.
# Extra arguments: SCREEN.COM, HOLDMEM.COM.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/SCREEN.COM"
cp "$2" "$work/c/HOLDMEM.COM"

# refused MACHINE LINE [DOS command before PIXSHOW]: one session, then its checks.
refused() {
    local machine=$1 line=$2 before=${3:-REM}
    rm -f "$work/c/"*.TXT "$work/c/"*.BIN
    status=0
    DOSBOX_MACHINE=$machine dos_session 60 "set VGAFX_KEY_AFTER=2" "set VGAFX_DUMP=C:\\D.BIN" \
        "$before" "PIXSHOW > OUT.TXT" "IF ERRORLEVEL 1 ECHO 1 > STATUS.TXT" "SCREEN > SCREEN.TXT" ||
        status=$?
    [ "$status" -ne 124 ] || fail "$machine: DOSBox did not finish within 60 s"
    local screen
    screen=$(screen_lines "$work/c/SCREEN.TXT")
    grep -qxF "$line" <<<"$screen" || fail "$machine: the screen does not show \"$line\" but:
$screen"
    [ "$(grep -c "program" <<<"$screen")" -eq 1 ] || fail "$machine: more than one line: $screen"
    [ -f "$work/c/OUT.TXT" ] || fail "$machine: PIXSHOW.COM did not run (see $work/dosbox.log)"
    [ ! -s "$work/c/OUT.TXT" ] || fail "$machine: standard output is not empty: $work/c/OUT.TXT"
    [ -s "$work/c/STATUS.TXT" ] || fail "$machine: the exit status is 0"
    [ ! -e "$work/c/D.BIN" ] || fail "$machine: a dump was written"
    echo "$machine${3:+ after $3}: \"$line\" on standard error, status 1"
}

for machine in ega cga tandy hercules; do
    refused "$machine" "This program needs a VGA."
done
refused svga_s3 "Not enough memory: this program needs 64 KiB." HOLDMEM
