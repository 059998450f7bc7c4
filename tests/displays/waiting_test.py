#!/usr/bin/env python3
"""How a program waits: a poll of an unchanged screen rests until the next refresh instead of
spinning, a program that draws between polls is never held back, and a program that waits with
delay() shows its picture meanwhile in a window under Xvfb.

usage: waiting_test.py WAITS"""

import os
import subprocess
import sys

import harness
import launch

RED = (170, 0, 0)  # colour 4 of the default palette


def polls(waits, **settings):
    """(polls of an unchanged screen, polls with a store before each), one second each, with
    standard input open and silent so that no key arrives."""
    silent, keep_open = os.pipe()
    try:
        proc = launch.run(waits, "polls", stdin=silent, timeout=20, VGAFX_DISPLAY="none",
                          **settings)
    finally:
        os.close(silent)
        os.close(keep_open)
    assert proc.returncode == 0, proc.stderr
    counts = dict(line.split() for line in proc.stdout.splitlines() if line[:1].islower())
    return int(counts["still"]), int(counts["drawing"])


def test_unchanged_screen_rests(waits):
    still, drawing = polls(waits)
    # About 70 refreshes a second; a poll that spun would make millions.
    assert still <= 200, f"{still} polls of an unchanged screen in one second"
    assert drawing >= 20000, f"only {drawing} polls in a second of drawing between polls"


def test_scripted_keys_never_rest(waits):
    # VGAFX_KEY_AFTER counts polls, so resting would only make scripted runs slow.
    still, _ = polls(waits, VGAFX_KEY_AFTER=10**12)
    assert still >= 20000, f"only {still} polls in one second with scripted keys"


def test_delay_shows_the_picture(waits):
    server, display = harness.start_xvfb()
    try:
        proc = launch.start(waits, "delay", "6000", stdout=subprocess.DEVNULL, DISPLAY=display,
                            VGAFX_DISPLAY="window")
        x_env = dict(os.environ, DISPLAY=display)
        # The window takes the program's name, or the demo's where programs are not told apart.
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "^(pixshow|waits)$"],
                                env=x_env, capture_output=True, timeout=20,
                                check=True).stdout.split()[0].decode()

        def centre():
            width, height, rgb = harness.read_xwd(subprocess.run(
                ["xwd", "-silent", "-id", window], env=x_env, capture_output=True, timeout=20,
                check=True).stdout)
            at = 3 * (height // 2 * width + width // 2)
            return tuple(rgb[at:at + 3])

        shown = harness.wait_for(lambda: centre() == RED, timeout=4)
        assert proc.poll() is None, "the program ended before its picture was looked at"
        assert shown, f"the window shows {centre()} during delay(), not the picture's {RED}"
        proc.wait(timeout=20)
        assert proc.returncode == 0, proc.stderr.read()
    finally:
        server.terminate()
        server.wait()


def main():
    waits = sys.argv[1]
    tests = [test_unchanged_screen_rests, test_scripted_keys_never_rest]
    have_window = len(sys.argv) > 2 and sys.argv[2] == "ON"
    skipped = []
    if not have_window:
        skipped.append("the window case (no window display in this build)")
    elif any(harness.shutil.which(t) is None for t in ("Xvfb", "xdotool", "xwd")):
        skipped.append("the window case (Xvfb, xdotool or xwd missing)")
    else:
        tests.append(test_delay_shows_the_picture)
    return harness.run_cases([(t.__name__, lambda t=t: t(waits)) for t in tests], skipped)


if __name__ == "__main__":
    sys.exit(main())
