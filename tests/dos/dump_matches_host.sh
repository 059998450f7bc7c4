#!/usr/bin/env bash
# PIXSHOW.COM in DOSBox draws the same 64000 bytes as the host build, after N passes for each N
# given, with VGAFX_KEY_AFTER and VGAFX_DUMP set in the DOS environment.
source "$(dirname "$0")/dosbox_session.sh"

[ $# -gt 0 ] || fail "no pass counts given"
commands=()
for n in "$@"; do
    commands+=("set VGAFX_KEY_AFTER=$n" "set VGAFX_DUMP=C:\\D$n.BIN" "PIXSHOW > O$n.TXT")
done
status=0
dos_session 120 "${commands[@]}" || status=$?
[ "$status" -ne 124 ] || fail "DOSBox did not finish within 120 s"

for n in "$@"; do
    host_dump "$n" "$work/host$n.bin"
    same_screen "$work/host$n.bin" "$work/c/D$n.BIN" "after $n passes"
    echo "after $n passes: the same 64000 bytes"
done
