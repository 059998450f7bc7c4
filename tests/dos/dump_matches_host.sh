#!/usr/bin/env bash
# PIXSHOW.COM in DOSBox draws the same 64000 bytes as the host build, after N passes for each N
# given, with VGAFX_KEY_AFTER and VGAFX_DUMP set in the DOS environment. A dump that cannot be
# written does not disturb the run: the banner still comes, and no file appears.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

[ $# -gt 0 ] || fail "no pass counts given"
commands=()
for n in "$@"; do
    commands+=("set VGAFX_KEY_AFTER=$n" "set VGAFX_DUMP=C:\\D$n.BIN" "PIXSHOW > O$n.TXT")
done
commands+=("set VGAFX_KEY_AFTER=1" "set VGAFX_DUMP=C:\\NODIR\\D.BIN" "PIXSHOW > NODIR.TXT")
status=0
dos_session 120 "${commands[@]}" || status=$?
[ "$status" -ne 124 ] || fail "DOSBox did not finish within 120 s"

VGAFX_DISPLAY=none "$host" </dev/null | sed 's/$/\r/' >"$work/banner.txt"
for n in "$@"; do
    host_dump "$n" "$work/host$n.bin"
    same_screen "$work/host$n.bin" "$work/c/D$n.BIN" "after $n passes"
    cmp -s "$work/banner.txt" "$work/c/O$n.TXT" ||
        fail "after $n passes, the output is not the banner: $work/c/O$n.TXT"
    echo "after $n passes: the same 64000 bytes, then the banner"
done

cmp "$work/banner.txt" "$work/c/NODIR.TXT" ||
    fail "with a dump into a missing folder, the output is not the banner: $work/c/NODIR.TXT"
[ -z "$(find "$work/c" -iname D.BIN)" ] || fail "a dump into a missing folder left a file"
echo "a dump into a missing folder: the run and its banner as usual"
