#!/usr/bin/env python3
"""Which display opens, and what is said when a forced one cannot: with no display server and
no terminal, every run must end with the banner alone on standard output (no escape sequence of
the terminal display) and at most the one expected line on standard error.

usage: choice_test.py PIXSHOW WINDOW_BUILT(ON|OFF)"""

import os
import subprocess
import sys
import tempfile
import time

import harness


def run(pixshow, **settings):
    env = harness.clean_env(**{"VGAFX_KEY_AFTER": 5, **settings})
    started = time.monotonic()
    result = subprocess.run([pixshow], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                            text=True, timeout=30)
    return result, time.monotonic() - started


def main():
    pixshow, window_built = sys.argv[1], sys.argv[2] == "ON"
    window_reason = "no display server" if window_built else "this build has no window display"
    cases = [
        # settings, what the one line on standard error must contain ("" for no line)
        ({}, ""),
        ({"VGAFX_DISPLAY": "none"}, ""),
        ({"VGAFX_DISPLAY": "window"}, f'VGAFX_DISPLAY="window" cannot open here ({window_reason}'),
        ({"VGAFX_DISPLAY": "window", "DISPLAY": ":97"},
         'VGAFX_DISPLAY="window" cannot open here (no display server reachable at DISPLAY=":97": '
         'start one, or point DISPLAY at one that runs); choosing the "none" display'),
        ({"VGAFX_DISPLAY": "window", "WAYLAND_DISPLAY": "wayland-97", "DISPLAY": ":97"},
         'no display server reachable at WAYLAND_DISPLAY="wayland-97" or DISPLAY=":97"'),
        ({"VGAFX_DISPLAY": "terminal"}, 'VGAFX_DISPLAY="terminal" cannot open here'),
        ({"VGAFX_DISPLAY": "vga"}, 'is not a display (known: window, terminal, none)'),
        ({"VGAFX_SPEED": "fast"}, 'VGAFX_SPEED="fast" is not a whole number'),
        ({"VGAFX_ASPECT": "16:9"}, 'VGAFX_ASPECT="16:9" is neither'),
    ]
    if not window_built:
        for i in (3, 4):
            cases[i] = (cases[i][0], window_reason)
    failures = 0
    for settings, complaint in cases:
        result, _ = run(pixshow, **settings)
        lines = result.stderr.splitlines()
        ok = (result.returncode == 0 and result.stdout == harness.BANNER and
              (lines == [] if not complaint else len(lines) == 1 and complaint in lines[0]))
        print(f"{'PASS' if ok else 'FAIL'} {settings}: stderr {result.stderr!r}" +
              ("" if ok else f", status {result.returncode}, stdout {result.stdout!r}"))
        failures += not ok

    # The speed cap: 10 passes at 20 a second cannot take less than 8 intervals of 50 ms (the
    # first poll and the one with the key waiting return at once), and
    # they draw the same bytes as at full speed.
    folder = tempfile.mkdtemp(prefix="vgafx-speed-")
    dumps = [os.path.join(folder, name) for name in ("full.dump", "capped.dump")]
    run(pixshow, VGAFX_KEY_AFTER=10, VGAFX_DUMP=dumps[0], VGAFX_DISPLAY="none")
    slow, seconds = run(pixshow, VGAFX_KEY_AFTER=10, VGAFX_DUMP=dumps[1], VGAFX_SPEED=20,
                        VGAFX_DISPLAY="none")
    screens = []
    for path in dumps:
        with open(path, "rb") as f:
            screens.append(f.read())
    ok = seconds >= 0.399 and screens[0] == screens[1] and slow.returncode == 0
    print(f"{'PASS' if ok else 'FAIL'} VGAFX_SPEED=20: 10 passes took {seconds:.3f} s, "
          f"screens {'equal' if screens[0] == screens[1] else 'differ'}")
    failures += not ok
    total = len(cases) + 1
    print(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
