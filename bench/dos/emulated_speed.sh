#!/usr/bin/env bash
# Passes per emulated second of PIXSHOW.COM and of PLAIN.COM (the same demo with the plain
# routines), in DOSBox at fixed speeds: an emulated 386 running a fixed number of instructions
# ("cycles") per emulated millisecond. TIMERUN.COM reads the BIOS tick count and the timer chip
# before and after each run, so the figures are the emulated PC's time, whatever the host's
# load. Both programs draw the same passes and leave the same screen, which is checked.
#   bench/dos/emulated_speed.sh [BUILD-FOLDER] [CYCLES...]     (defaults: build, 3000 10000 30000)
# Passes per run: two thirds of the cycles setting, about 7 s of emulated time for PIXSHOW.COM.
set -euo pipefail
# shellcheck source=tests/dos/dosbox_config.sh
source "$(dirname "$0")/../../tests/dos/dosbox_config.sh"

build=${1:-build}
shift || true
settings=("$@")
[ ${#settings[@]} -gt 0 ] || settings=(3000 10000 30000)

dosbox=$(command -v dosbox) || { echo "DOSBox is not installed" >&2; exit 1; }
for f in "$build/PIXSHOW.COM" "$build/bench/dos/PLAIN.COM" "$build/bench/dos/TIMERUN.COM"; do
    [ -f "$f" ] || { echo "$f is not built (cmake --build $build)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
cp "$build/PIXSHOW.COM" "$build/bench/dos/PLAIN.COM" "$build/bench/dos/TIMERUN.COM" "$work/c/"

# counts FILE: the timer counts TIMERUN.COM printed.
counts() {
    tr -d '\r' <"$1" | sed -n 's/^timer counts: \([0-9]*\)$/\1/p'
}

echo "| cycles | passes | PIXSHOW.COM passes/s | plain passes/s | PIXSHOW.COM / plain | .COM bytes (plain) |"
echo "|--:|--:|--:|--:|--:|--:|"
for cycles in "${settings[@]}"; do
    passes=$((cycles * 2 / 3))
    rm -f "$work/c/"*.TXT "$work/c/"*.BIN
    dosbox_config "fixed $cycles" "$work/c" "set VGAFX_KEY_AFTER=$passes" \
        "set VGAFX_DUMP=C:\\OURS.BIN" "TIMERUN PIXSHOW.COM > OURS.TXT" \
        "set VGAFX_DUMP=C:\\PLAIN.BIN" "TIMERUN PLAIN.COM > PLAIN.TXT" >"$work/dosbox.conf"
    (cd "$work" && HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout -k 5 600 "$dosbox" -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1) ||
        { echo "DOSBox failed at $cycles cycles; its log:" >&2; cat "$work/dosbox.log" >&2; exit 1; }
    ours=$(counts "$work/c/OURS.TXT")
    plain=$(counts "$work/c/PLAIN.TXT")
    if [ -z "$ours" ] || [ -z "$plain" ]; then
        echo "TIMERUN.COM printed no time at $cycles cycles" >&2
        exit 1
    fi
    cmp -s "$work/c/OURS.BIN" "$work/c/PLAIN.BIN" ||
        { echo "at $cycles cycles the two programs left different screens" >&2; exit 1; }
    awk -v c="$cycles" -v p="$passes" -v o="$ours" -v q="$plain" \
        -v bo="$(stat -c %s "$build/PIXSHOW.COM")" -v bq="$(stat -c %s "$build/bench/dos/PLAIN.COM")" \
        'BEGIN { f = 1193182; a = p * f / o; b = p * f / q;
                 printf "| %d | %d | %.0f | %.0f | %.2f | %d (%d) |\n", c, p, a, b, a / b, bo, bq }'
done
