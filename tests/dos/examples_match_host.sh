#!/usr/bin/env bash
# The examples in DOSBox, each built from its one source as a .COM, under VGAFX_KEYS and
# VGAFX_KEY_AFTER: the same screen (VGAFX_DUMP), the same 768 bytes of the DAC
# (VGAFX_PALETTE_DUMP) and the same output as their host builds, keys with and without ASCII
# codes, scripts longer than the BIOS buffer's 15 keys among them. Keys put into the BIOS
# buffer by another program before it starts (PUTKEYS.COM) read as the same keys typed by a
# script on the host. A bad key name and a wait for a key that can never come get the host's
# lines, on the screen after the program, and its exit status.
# Extra arguments: the folder of the .COM files, the folder of the host examples, PUTKEYS.COM,
# SCREEN.COM.
# shellcheck source=tests/dos/dosbox_session.sh
source "$(dirname "$0")/dosbox_session.sh"

coms=$1
hosts=$2
cp "$3" "$work/c/PUTKEYS.COM"
cp "$4" "$work/c/SCREEN.COM"
for program in plasma worm keyview; do
    name=${program^^}
    [ -f "$coms/$name.COM" ] || fail "$coms/$name.COM was not built"
    cp "$coms/$name.COM" "$work/c/$name.COM"
done

all_keys="a B 7 Up Down Left Right F1 F10 Home End PgUp PgDn Ins Del Enter Tab Backspace Space Esc"
# program | VGAFX_KEYS ("-" for unset) | VGAFX_KEY_AFTER ("" for unset) | keys put into the BIOS
# buffer by PUTKEYS before the program ("" for none)
cases=(
    "plasma|-|100|"
    "plasma|a||"
    "plasma|Up|37|"
    "worm|-|60|"
    "worm|Up Up Left Down Right Esc|40|"
    "worm|Down Right Up Left Left Down Right Esc||"
    "keyview|$all_keys||"
    "keyview|x Y Esc|30|"
    "keyview|-||1E61 4800 3B00 5300 1C0D 011B"
)

commands=()
for i in "${!cases[@]}"; do
    IFS='|' read -r program keys after put <<<"${cases[$i]}"
    [ "$keys" = - ] && keys=""
    commands+=("set VGAFX_KEYS=$keys" "set VGAFX_KEY_AFTER=$after" "set VGAFX_DUMP=C:\\D$i.BIN"
        "set VGAFX_PALETTE_DUMP=C:\\P$i.PAL")
    [ -z "$put" ] || commands+=("PUTKEYS $put")
    commands+=("${program^^} > O$i.TXT")
done
# The faults: a word that names no key, and a script that ends before the program's last key.
commands+=("set VGAFX_KEY_AFTER=" "set VGAFX_DUMP=" "set VGAFX_PALETTE_DUMP="
    "set VGAFX_KEYS=Foo a Esc" "KEYVIEW > BADNAME.TXT" "IF ERRORLEVEL 1 ECHO 1 > BADNAMES.TXT"
    "SCREEN > BADNAMEV.TXT"
    "set VGAFX_KEYS=a" "KEYVIEW > USEDUP.TXT" "IF ERRORLEVEL 1 ECHO 1 > USEDUPS.TXT"
    "SCREEN > USEDUPV.TXT")
status=0
dos_session 180 "${commands[@]}" || status=$?
[ "$status" -ne 124 ] || fail "DOSBox did not finish within 180 s (see $work/dosbox.log)"

for i in "${!cases[@]}"; do
    IFS='|' read -r program keys after put <<<"${cases[$i]}"
    what="$program with VGAFX_KEYS=\"$keys\" VGAFX_KEY_AFTER=\"$after\"${put:+ after PUTKEYS $put}"
    env=(VGAFX_DISPLAY=none VGAFX_DUMP="$work/host$i.bin" VGAFX_PALETTE_DUMP="$work/host$i.pal")
    if [ -n "$put" ]; then
        # The same keys, typed by a script on the host.
        env+=(VGAFX_KEYS="$(for word in $put; do
            case $word in
            1E61) printf 'a ' ;; 4800) printf 'Up ' ;; 3B00) printf 'F1 ' ;; 5300) printf 'Del ' ;;
            1C0D) printf 'Enter ' ;; 011B) printf 'Esc ' ;; *) fail "no name for key $word" ;;
            esac
        done)")
    elif [ "$keys" != - ]; then
        env+=(VGAFX_KEYS="$keys")
    fi
    [ -z "$after" ] || env+=(VGAFX_KEY_AFTER="$after")
    env "${env[@]}" "$hosts/$program" </dev/null | sed 's/$/\r/' >"$work/host$i.txt"
    same_screen "$work/host$i.bin" "$work/c/D$i.BIN" "$what"
    [ -f "$work/c/P$i.PAL" ] || fail "$what: no palette dump was written (see $work/dosbox.log)"
    cmp -s "$work/host$i.pal" "$work/c/P$i.PAL" ||
        fail "$what: the DAC differs from the host's: $work/c/P$i.PAL, expected $work/host$i.pal"
    diff -u "$work/host$i.txt" "$work/c/O$i.TXT" >&2 ||
        fail "$what: the output differs from the host's: $work/c/O$i.TXT"
    echo "$what: the host's screen, palette and output ($(head -1 "$work/host$i.txt" | tr -d '\r'))"
done

# fault_case NAME KEYS STATUS: the DOS run shows the host's line and ends with its status.
fault_case() {
    local name=$1 keys=$2 expected=$3 host_status=0 line screen got=0
    line=$(VGAFX_DISPLAY=none VGAFX_KEYS="$keys" "$hosts/keyview" </dev/null 2>&1 >/dev/null) ||
        host_status=$?
    [ "$host_status" = "$expected" ] || fail "$name: the host ended with $host_status, not $expected"
    [ -n "$line" ] || fail "$name: the host wrote no line"
    # A line longer than the screen's 80 columns goes on in the next row.
    screen=$(screen_lines "$work/c/${name}V.TXT")
    tr -d '\n' <<<"$screen" | grep -qF "$line" || fail "$name: the screen after KEYVIEW.COM does not show
  $line
but:
$screen"
    [ ! -s "$work/c/${name}S.TXT" ] || got=1
    [ "$got" = "$expected" ] || fail "$name: KEYVIEW.COM ended with status $got, not $expected"
    echo "$name: \"$line\", status $got on both"
}
fault_case BADNAME "Foo a Esc" 0
fault_case USEDUP "a" 1
