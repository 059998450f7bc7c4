#!/usr/bin/env bash
# PIXSHOW.COM's own lines (a setting it ignores, a dump it cannot write) are on the text screen
# after the program ends, not printed where mode 13h wipes them or leaving it clears them; they
# go to standard error, so the redirected output is the banner alone; and a dump that was not
# written makes the exit status 1, as on the host. DOS error codes are given in words.
# Extra arguments: PUTKEY.COM, SCREEN.COM, full_floppy.py.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

cp "$1" "$work/c/PUTKEY.COM"
cp "$2" "$work/c/SCREEN.COM"
# A floppy with 25600 bytes free: too little for the 64000 of a dump.
python3 "$3" "$work/full.img" 25600 || fail "cannot make the full floppy image"

# name | DOS commands before PIXSHOW, separated by ";" | a line the screen shows after it ("" for
# none of PIXSHOW's own) | exit status
cases=(
    "missing drive|set VGAFX_KEY_AFTER=5;set VGAFX_DUMP=Q:\\S.BIN|vgafx: cannot write VGAFX_DUMP=\"Q:\\S.BIN\": path not found|1"
    "full disk|set VGAFX_KEY_AFTER=2;set VGAFX_DUMP=A:\\S.BIN|vgafx: cannot write VGAFX_DUMP=\"A:\\S.BIN\": the disk is full|1"
    "a folder|set VGAFX_KEY_AFTER=2;set VGAFX_DUMP=C:\\|vgafx: cannot write VGAFX_DUMP=\"C:\\\": file not found|1"
    "not a number|set VGAFX_KEY_AFTER=12x;set VGAFX_DUMP=C:\\GOOD.BIN;PUTKEY|vgafx: VGAFX_KEY_AFTER=\"12x\" has characters after the number; ignoring it, a rea|0"
    "nothing wrong|set VGAFX_KEY_AFTER=3;set VGAFX_DUMP=C:\\GOOD.BIN||0"
)

commands=("imgmount a \"$work/full.img\" -t floppy")
for i in "${!cases[@]}"; do
    IFS='|' read -r _ before _ _ <<<"${cases[$i]}"
    IFS=';' read -ra steps <<<"$before"
    commands+=("set VGAFX_KEY_AFTER=" "set VGAFX_DUMP=" "${steps[@]}" "PIXSHOW > OUT$i.TXT"
        "IF ERRORLEVEL 1 ECHO 1 > STATUS$i.TXT" "SCREEN > SCREEN$i.TXT")
done
commands+=("IF EXIST A:\\S.BIN ECHO left > LEFT.TXT")
status=0
dos_session 120 "${commands[@]}" || status=$?
[ "$status" -ne 124 ] || fail "DOSBox did not finish within 120 s (see $work/dosbox.log)"

VGAFX_DISPLAY=none "$host" </dev/null | sed 's/$/\r/' >"$work/banner.txt"
for i in "${!cases[@]}"; do
    IFS='|' read -r name _ line expected <<<"${cases[$i]}"
    screen=$(screen_lines "$work/c/SCREEN$i.TXT")
    [ "$(head -1 <<<"$screen")" = "mode 03" ] || fail "$name: the screen is not in text mode after the program"
    if [ -n "$line" ]; then
        grep -qxF "$line" <<<"$screen" || fail "$name: the screen after the program does not show
  $line
but:
$screen"
    elif grep -q '^vgafx:' <<<"$screen"; then
        fail "$name: the screen shows a line of its own: $screen"
    fi
    cmp -s "$work/banner.txt" "$work/c/OUT$i.TXT" ||
        fail "$name: the redirected output is not the banner alone: $work/c/OUT$i.TXT"
    got=0
    [ ! -s "$work/c/STATUS$i.TXT" ] || got=1
    [ "$got" = "$expected" ] || fail "$name: exit status $got, expected $expected"
    echo "$name: ${line:-no line of its own}, status $got"
done
[ ! -s "$work/c/LEFT.TXT" ] || fail "the dump that did not fit on the full disk was left there"
