# shellcheck shell=bash
# Functions for the DOS tests, sourced by each of them. A DOS session is one headless DOSBox run
# of a batch of commands in a folder mounted as C:, with a time limit.
#
# Every test takes: <toolchain ON/OFF> <dosbox or *-NOTFOUND> <work folder> <PIXSHOW.COM> <host pixshow>

set -euo pipefail
# shellcheck source=tests/dos/dosbox_config.sh
source "$(dirname "${BASH_SOURCE[0]}")/dosbox_config.sh"

readonly SKIPPED=77

toolchain=$1
dosbox=$2
work=$3
com=$4
host=$5
shift 5

skip() {
    echo "SKIPPED: $*"
    exit "$SKIPPED"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ "$toolchain" = ON ] || skip "the compiler cannot build real-mode code (-m16), so there is no PIXSHOW.COM"
[ -x "$dosbox" ] || skip "DOSBox is not installed"
[ -f "$com" ] || fail "$com was not built"

rm -rf "$work"
mkdir -p "$work/c"
cp "$com" "$work/c/PIXSHOW.COM"

# dos_session SECONDS COMMAND...: runs the DOS commands, one a line, then leaves DOSBox. Returns
# timeout's status: 124 when the time ran out. DOSBox's own messages go to $work/dosbox.log.
# The emulated PC runs at the fastest speed the host allows.
dos_session() {
    local seconds=$1
    shift
    dosbox_config max "$work/c" "$@" >"$work/dosbox.conf"
    local status=0
    (cd "$work" && HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout -k 5 "$seconds" "$dosbox" -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1) ||
        status=$?
    return "$status"
}

# screen_lines FILE: the lines SCREEN.COM wrote to FILE (the BIOS video mode, then the text
# screen), without CR and trailing spaces, the empty ones left out.
screen_lines() {
    [ -f "$1" ] || fail "SCREEN.COM wrote no $1 (see $work/dosbox.log)"
    sed 's/ *\r$//' "$1" | grep -v '^$' || true
}

# host_dump N FILE: the host build's 64000 bytes after N passes.
host_dump() {
    VGAFX_DISPLAY=none VGAFX_KEY_AFTER=$1 VGAFX_DUMP=$2 "$host" </dev/null >/dev/null
}

# same_screen EXPECTED ACTUAL WHAT: fails with where the screens first differ.
same_screen() {
    [ -f "$2" ] || fail "$3: PIXSHOW.COM wrote no dump (see $work/dosbox.log)"
    local size
    size=$(stat -c %s "$2")
    [ "$size" -eq 64000 ] || fail "$3: the dump has $size bytes, not 64000"
    if ! cmp -s "$1" "$2"; then
        local first count
        first=$(cmp "$1" "$2" | head -1 | sed 's/.*byte \([0-9]*\).*/\1/')
        count=$(cmp -l "$1" "$2" | wc -l)
        fail "$3: $count of 64000 bytes differ, the first at offset $((first - 1)) (row $(((first - 1) / 320)), column $(((first - 1) % 320))); host $1, DOS $2"
    fi
}
