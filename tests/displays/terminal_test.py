#!/usr/bin/env python3
"""The terminal display in a tmux pane: the picture as half blocks, keys typed with send-keys,
and the terminal's mode, cursor and screen after each way out a user takes at the keyboard (a
key, Ctrl+C, and a stop with Ctrl+Z and a continue in between). Signals sent by other programs
are tested in tests/runs/terminal_signals_test.cpp.

usage: terminal_test.py PIXSHOW"""

import functools
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import time

import harness

COLUMNS, ROWS = 100, 30
UPPER_HALF = "\u2580"


def xterm256():
    """The fixed colours of the 256-colour palette: 16 ... 231 the cube, 232 ... 255 greys."""
    levels = [0, 95, 135, 175, 215, 255]
    table = {}
    for i in range(216):
        table[16 + i] = (levels[i // 36], levels[i // 6 % 6], levels[i % 6])
    for i in range(24):
        table[232 + i] = (8 + 10 * i,) * 3
    return table


XTERM = xterm256()


def lab(rgb):
    """CIELAB of an sRGB colour (D65 white)."""
    def linear(v):
        c = v / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (linear(v) for v in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


@functools.cache
def nearest_indices(rgb):
    """Every 256-colour index that looks nearest to rgb (least CIELAB distance; ties all
    count, and so do distances within a hair of the least, as floating point may round)."""
    target = lab(rgb)
    distance = {i: sum((a - b) ** 2 for a, b in zip(lab(c), target)) for i, c in XTERM.items()}
    least = min(distance.values())
    return {i for i, d in distance.items() if d <= least + 1e-6}


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def parse_capture(text):
    """The pane as rows of cells (character, foreground, background); a colour is None for the
    terminal's default, ('rgb', r, g, b) or ('index', n). Cells past the end of a line are blank
    in the colours the line ended with."""
    rows, fg, bg = [], None, None  # tmux carries the colours over from one line to the next
    for line in text.split("\n")[:ROWS]:
        cells, pos = [], 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                codes = [int(c) if c else 0 for c in m.group(1).split(";")]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        fg = bg = None
                    elif c == 39:
                        fg = None
                    elif c == 49:
                        bg = None
                    elif c in (38, 48) and codes[i + 1] == 5:
                        colour = ("index", codes[i + 2])
                        i += 2
                        fg, bg = (colour, bg) if c == 38 else (fg, colour)
                    elif c in (38, 48) and codes[i + 1] == 2:
                        colour = ("rgb",) + tuple(codes[i + 2:i + 5])
                        i += 4
                        fg, bg = (colour, bg) if c == 38 else (fg, colour)
                    elif 30 <= c <= 37 or 90 <= c <= 97:
                        fg = ("index", c - 30 if c < 90 else c - 82)
                    elif 40 <= c <= 47 or 100 <= c <= 107:
                        bg = ("index", c - 40 if c < 100 else c - 92)
                    i += 1
                pos = m.end()
                continue
            cells.append((line[pos], fg, bg))
            pos += 1
        rows.append(cells + [(" ", fg, bg)] * (COLUMNS - len(cells)))
    return rows


def picture_box(columns, rows):
    """Where the picture must be: the largest box of 4:3 shape that fits (a cell is twice as tall
    as wide), centred."""
    height = min(rows, columns * 3 // 8)
    width = min(columns, round(height * 8 / 3))
    return (columns - width) // 2, (rows - height) // 2, width, height


def picture_cells(rows, columns=COLUMNS, height=ROWS):
    """The box of the picture, checked to have black bars around it: every cell outside is a
    space painted black (not left in the terminal's own background, which may be light). The
    bottom right cell may be left to the erase that painted the screen black."""
    box = picture_box(columns, height)
    left, top, width, tall = box
    for y in range(height):
        for x in range(columns):
            if left <= x < left + width and top <= y < top + tall:
                continue
            char, _, background = rows[y][x]
            if (x, y) == (columns - 1, height - 1) and background is None:
                continue
            assert char == " " and background in {("rgb", 0, 0, 0), ("index", 16)}, \
                f"the bar cell {x},{y} is not painted black: {rows[y][x]}"
    return box


def cell_matches(colour, footprint, palette):
    kind = colour[0]
    if kind == "rgb":
        return colour[1:] in {palette[i] for i in footprint}
    return any(colour[1] in nearest_indices(palette[i]) for i in footprint)


def shows_screen(rows, box, screen, palette):
    """True when every half cell shows the colour of a pixel of `screen` under it (one pixel of
    slack around each, as scaling by a fraction may round either way)."""
    left, top, width, height = box
    for cy in range(height):
        for cx in range(width):
            char, fg, bg = rows[top + cy][left + cx]
            upper = fg if char == UPPER_HALF else bg
            for half, colour in ((0, upper), (1, bg)):
                if colour is None:
                    return False
                x0, x1 = cx * 320 // width - 1, (cx + 1) * 320 // width + 1
                y0 = (2 * cy + half) * 200 // (2 * height) - 1
                y1 = (2 * cy + half + 1) * 200 // (2 * height) + 1
                footprint = {screen[y * 320 + x] for y in range(max(y0, 0), min(y1, 200))
                             for x in range(max(x0, 0), min(x1, 320))}
                if not cell_matches(colour, footprint, palette):
                    return False
    return True


class Pane:
    """The program in a tmux pane, started by an interactive shell with job control as a person
    starts it: in the foreground, or with `background` as `PIXSHOW &`, left for the test to bring
    to the foreground with fg (bash, whose line editing takes the terminal's mode back and forth
    as a person's shell does)."""

    def __init__(self, pixshow, reference, settings, background=False):
        self.reference = reference
        self.folder = harness.temp_folder("terminal")
        self.socket = "vgafx-test-" + os.path.basename(self.folder)
        path = lambda name: os.path.join(self.folder, name)
        self.path = path
        exports = " ".join(f"{k}={shlex.quote(str(v))}" for k, v in settings.items())
        start = f"""cd {shlex.quote(self.folder)}
unset COLORTERM VGAFX_DISPLAY VGAFX_SPEED VGAFX_KEY_AFTER VGAFX_SCREENSHOT VGAFX_DUMP LC_ALL LC_CTYPE
export LANG=C.UTF-8  # the half blocks need a UTF-8 locale; a case may set another
export {exports}
"""
        program = f"""sh -c 'echo $$ > pid.txt; exec "$0"' {shlex.quote(pixshow)}"""
        if background:  # sourced by the shell itself, so that the job is the shell's
            script = start + f"stty -a > before.txt\n{program} &\n"
        else:
            script = start + f"""trap : INT  # Ctrl+C is for the program; the script goes on
stty -a > before.txt
{program}
echo $? > status.txt
stty -a > after.txt
"""
        with open(path("run.sh"), "w") as f:
            f.write(script)
        env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE")}
        self.env = env
        # An interactive shell with job control runs the script as a job in the foreground, as
        # a person's shell would, so that Ctrl+Z stops it and fg continues it.
        shell = "bash --norc --noprofile -i" if background else "sh -i"
        self.tmux("new-session", "-d", "-s", "t", "-x", str(COLUMNS), "-y", str(ROWS),
                  f"env PS1='$ ' {shell}")
        run = ". " if background else "sh "
        self.tmux("send-keys", "-t", "t", "-l", run + shlex.quote(path("run.sh")))
        self.tmux("send-keys", "-t", "t", "Enter")
        pid = harness.wait_for(lambda: self.read("pid.txt").strip(), 5)
        assert pid, "the program did not start"
        self.pid = int(pid)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args], env=self.env,
                              capture_output=True, text=True, check=True, timeout=10).stdout

    def read(self, name):
        try:
            with open(self.path(name)) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def flags(self):
        """(alternate screen on, cursor shown) of the pane."""
        alternate, cursor = self.tmux("display", "-p", "-t", "t",
                                      "#{alternate_on} #{cursor_flag}").split()
        return alternate == "1", cursor == "1"

    def capture(self, escapes=True):
        return self.tmux("capture-pane", "-p", "-N", "-t", "t", *(["-e"] if escapes else []))

    def pane_mode(self):
        tty = self.tmux("display", "-p", "-t", "t", "#{pane_tty}").strip()
        with open(tty) as f:
            return subprocess.run(["stty", "-a"], stdin=f, capture_output=True, text=True,
                                  check=True).stdout

    def wait_for_picture(self):
        assert harness.wait_for(lambda: UPPER_HALF in self.capture(False), 5), \
            "the pane never showed half blocks"
        time.sleep(0.3)

    def shown_passes(self, columns=COLUMNS, rows=ROWS, text=None):
        """The passes whose screen the pane shows (or showed in `text`, a capture taken
        before), with the shape of the picture checked."""
        text = text or self.capture()
        cells = parse_capture(text)
        box = picture_cells(cells, columns, rows)
        palette = self.reference.palette
        found = [n for n in range(1, 120)
                 if shows_screen(cells, box, self.reference.screen(n), palette)]
        assert found, "the pane shows no screen of the demo:\n" + self.capture(False)
        kinds = {cell[2][0] for row in cells for cell in row if cell[2] is not None}
        return found, kinds

    def finished(self, timeout=3):
        return harness.wait_for(lambda: self.read("after.txt"), timeout)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env,
                       capture_output=True)
        shutil.rmtree(self.folder, ignore_errors=True)


def check_restored(pane, status):
    assert pane.finished(), "the program did not end"
    assert pane.read("status.txt").strip() == str(status), \
        f"exit status {pane.read('status.txt').strip()}, expected {status}"
    assert pane.read("before.txt") == pane.read("after.txt"), "stty -a differs after the program"
    assert pane.flags() == (False, True), "alternate screen or hidden cursor left behind"


def run_case(pixshow, reference, colorterm, way_out):
    settings = {"VGAFX_DISPLAY": "terminal", "VGAFX_SPEED": 4, "VGAFX_DUMP": "final.dump"}
    if colorterm:
        settings["COLORTERM"] = colorterm
    pane = Pane(pixshow, reference, settings)
    try:
        pane.wait_for_picture()
        assert pane.flags() == (True, False), "no alternate screen, or the cursor is shown"
        _, kinds = harness.retry(lambda: pane.shown_passes(), 10)
        expected_kind = "rgb" if colorterm == "truecolor" else "index"
        assert kinds == {expected_kind}, f"colours written as {kinds}, expected {expected_kind}"

        if way_out == "key":
            # A resized terminal gets the picture laid out anew (SIGWINCH).
            pane.tmux("resize-window", "-t", "t", "-x", "60", "-y", "20")
            harness.retry(lambda: pane.shown_passes(60, 20), 10)
            pane.tmux("resize-window", "-t", "t", "-x", str(COLUMNS), "-y", str(ROWS))
            harness.retry(lambda: pane.shown_passes(), 10)
            picture = pane.capture()
            pane.tmux("send-keys", "-t", "t", "q")
            check_restored(pane, 0)
            shown, _ = pane.shown_passes(text=picture)
            screen = pane.capture(False)
            assert all(line in screen for line in harness.BANNER.split("\n") if line), \
                "the banner is not on the main screen:\n" + screen
            with open(pane.path("final.dump"), "rb") as f:
                final = reference.passes_of(f.read())
            assert final in {n for n in shown} | {n + 1 for n in shown}, \
                f"the pane showed passes {shown}, the program ended after pass {final}"
        elif way_out == "stop and continue":
            before = pane.read("before.txt")
            pane.tmux("send-keys", "-t", "t", "C-z")
            assert harness.wait_for(lambda: pane.flags() == (False, True), 3), \
                "stopped, but the screen was not given back"
            time.sleep(0.2)
            mode = pane.pane_mode()
            assert mode == before, "stopped, but the terminal's mode is not restored: " + \
                " ".join(sorted(set(mode.split()) ^ set(before.split())))
            pane.tmux("send-keys", "-t", "t", "fg", "Enter")
            assert harness.wait_for(lambda: pane.flags() == (True, False), 3), \
                "continued, but the picture did not come back"
            pane.wait_for_picture()
            harness.retry(lambda: pane.shown_passes(), 10)
            pane.tmux("send-keys", "-t", "t", "q")
            check_restored(pane, 0)
        else:  # Ctrl+C typed in the terminal; signals sent by other programs are in runs/
            pane.tmux("send-keys", "-t", "t", "C-c")
            check_restored(pane, 128 + signal.SIGINT)
    finally:
        pane.close()


def run_background_then_fg(pixshow, reference):
    """`PIXSHOW &`, then fg: once in the foreground the program takes the terminal as when it
    is started there, so any key ends it (not only Enter, as in the shell's line editing), and
    that key stays for the shell."""
    pane = Pane(pixshow, reference, {"VGAFX_DISPLAY": "terminal", "VGAFX_SPEED": 4},
                background=True)
    try:
        time.sleep(0.5)  # running, or stopped, in the background
        assert pane.flags() == (False, True), "the picture was shown in the background"
        pane.tmux("send-keys", "-t", "t", "-l", "fg; echo $? > status.txt; stty -a > after.txt")
        pane.tmux("send-keys", "-t", "t", "Enter")
        pane.wait_for_picture()
        harness.retry(lambda: pane.shown_passes(), 10)
        pane.tmux("send-keys", "-t", "t", "q")
        assert pane.finished(), "a key in the foreground did not end the program"
        check_restored(pane, 0)
        lines = [line for line in pane.capture(False).split("\n") if line.strip()]
        assert lines[-1] == "$ q", f"the key is not left for the shell: {lines[-3:]}"
    finally:
        pane.close()


def main():
    harness.need_tools("tmux", "stty", "bash")
    pixshow = sys.argv[1]
    reference = harness.Reference(pixshow)
    cases = [
        ("truecolor", "key"),
        (None, "key"),
        (None, "Ctrl+C"),
        ("truecolor", "stop and continue"),
    ]
    named = []
    for colorterm, way_out in cases:
        named.append((f"COLORTERM={colorterm or '(unset)'}, ended by {way_out}",
                      lambda c=colorterm, w=way_out: run_case(pixshow, reference, c, w)))
    named.append(("started in the background, then fg",
                  lambda: run_background_then_fg(pixshow, reference)))
    return harness.run_cases(named)


if __name__ == "__main__":
    sys.exit(main())
