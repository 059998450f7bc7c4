#!/usr/bin/env python3
"""Which display opens, and what is said when a forced one cannot: with no display server and
no terminal, every run must end with the banner alone on standard output (no escape sequence of
the terminal display) and at most the one expected line on standard error.

usage: choice_test.py PIXSHOW WINDOW_BUILT(ON|OFF)"""

import os
import select
import sys
import time

import harness
import launch


def run(pixshow, **settings):
    started = time.monotonic()
    result = launch.run(pixshow, **{"VGAFX_KEY_AFTER": 5, **settings})
    return result, time.monotonic() - started


def expect_choice(pixshow, settings, complaint):
    """A clean run whose standard error holds one line containing `complaint`, or nothing."""
    result, _ = run(pixshow, **settings)
    lines = result.stderr.splitlines()
    assert result.returncode == 0 and result.stdout == harness.BANNER, \
        f"status {result.returncode}, stdout {result.stdout!r}"
    assert (lines == [] if not complaint else len(lines) == 1 and complaint in lines[0]), \
        f"stderr {result.stderr!r}"


def expect_speed_cap(pixshow):
    # The speed cap: 10 passes at 20 a second cannot take less than 8 intervals of 50 ms (the
    # first poll and the one with the key waiting return at once), and
    # they draw the same bytes as at full speed.
    folder = harness.temp_folder("speed")
    dumps = [os.path.join(folder, name) for name in ("full.dump", "capped.dump")]
    run(pixshow, VGAFX_KEY_AFTER=10, VGAFX_DUMP=dumps[0], VGAFX_DISPLAY="none")
    slow, seconds = run(pixshow, VGAFX_KEY_AFTER=10, VGAFX_DUMP=dumps[1], VGAFX_SPEED=20,
                        VGAFX_DISPLAY="none")
    screens = []
    for path in dumps:
        with open(path, "rb") as f:
            screens.append(f.read())
    assert slow.returncode == 0, f"status {slow.returncode}"
    assert screens[0] == screens[1], "the capped run drew other screens"
    assert seconds >= 0.399, f"10 passes took {seconds:.3f} s"


def expect_word_at_a_terminal(pixshow, settings, redirected, complaint):
    """Nothing can show the picture, and a person waits at a terminal (standard input is one):
    one line says so, which display was taken and how to end it, and Enter then ends the demo.
    `redirected`: standard output goes to a file (pixshow > out.txt)."""
    folder = harness.temp_folder("silent")
    master, slave = os.openpty()
    with open(os.path.join(folder, "out.txt"), "w") as out:
        proc = launch.start(pixshow, terminal=slave, stdout=out if redirected else slave,
                            text=False, **settings)
    os.close(slave)
    said = b""
    deadline = time.monotonic() + 5
    while b"\n" not in said and time.monotonic() < deadline:
        if select.select([master], [], [], 0.1)[0]:
            said += os.read(master, 4096)
    try:
        line = said.decode(errors="replace").splitlines()[0] if said else ""
        assert 'choosing the "none" display, which shows nothing: Enter in this terminal is a ' \
               'key' in line and complaint in line, f"said {said!r}"
        os.write(master, b"\r")
        assert proc.wait(timeout=5) == 0, f"status {proc.returncode}"
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        os.close(master)


def main():
    pixshow, window_built = sys.argv[1], sys.argv[2] == "ON"
    window_reason = "no display server" if window_built else "this build has no window display"
    choices = [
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
    ]
    if not window_built:
        for i in (3, 4):
            choices[i] = (choices[i][0], window_reason)
    cases = [(str(settings), lambda s=settings, c=complaint: expect_choice(pixshow, s, c))
             for settings, complaint in choices]
    cases.append(("VGAFX_SPEED=20", lambda: expect_speed_cap(pixshow)))
    at_terminal = [
        # settings, standard output to a file, what the line says
        ({"TERM": ""}, False, "terminal: TERM names no terminal"),
        ({"TERM": "dumb"}, False, "terminal: TERM names no terminal"),
        ({"TERM": "xterm-256color"}, True, "terminal: standard input and output are not both"),
        ({"TERM": "dumb", "VGAFX_DISPLAY": "terminal"}, False,
         'VGAFX_DISPLAY="terminal" cannot open here'),
    ]
    for settings, redirected, complaint in at_terminal:
        name = f"at a terminal, {settings}{', > out.txt' if redirected else ''}"
        cases.append((name, lambda s=settings, r=redirected, c=complaint:
                      expect_word_at_a_terminal(pixshow, s, r, c)))
    return harness.run_cases(cases)


if __name__ == "__main__":
    sys.exit(main())
