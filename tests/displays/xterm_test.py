#!/usr/bin/env python3
"""The terminal display in a real terminal emulator, xterm under Xvfb, for what depends on the
emulator itself:
- LANG=C: xterm then takes bytes as Latin-1, so a half block would show as "â" and two control
  characters; every cell must be one solid colour instead;
- Ctrl+S typed in xterm: flow control would stop the output and with it the program; a key must
  still end it.

usage: xterm_test.py PIXSHOW"""

import os
import shlex
import shutil
import subprocess
import sys
import time

import harness
import launch

COLUMNS, ROWS = 80, 24


class Xterm:
    def __init__(self, pixshow, locale, settings):
        self.folder = harness.temp_folder("xterm")
        self.server, self.display = harness.start_xvfb()
        exports = " ".join(f"{k}={shlex.quote(str(v))}" for k, v in settings.items())
        script = os.path.join(self.folder, "run.sh")
        with open(script, "w") as f:
            f.write(f"""cd {shlex.quote(self.folder)}
stty -a > before.txt
env {exports} {shlex.quote(pixshow)} 2> err.txt
echo $? > status.txt
stty -a > after.txt
sleep 60
""")
        env = launch.environment(DISPLAY=self.display, LANG=locale, TERM="xterm-256color")
        env.pop("LC_ALL", None)
        env.pop("LC_CTYPE", None)
        env.pop("COLORTERM", None)
        self.xterm = subprocess.Popen(
            ["xterm", "-geometry", f"{COLUMNS}x{ROWS}+0+0", "-b", "0", "-bw", "0",
             "-fa", "DejaVu Sans Mono", "-fs", "10", "-title", "vgafx-xterm",
             "-e", "sh", script], env=env, stderr=subprocess.DEVNULL)
        try:
            found = self.x("xdotool", "search", "--sync", "--name", "^vgafx-xterm$").split()
            self.window = found[0].decode()
            # Without a window manager the focus is set directly; wait until it has taken.
            assert harness.wait_for(self.focused, 10), "xterm never got the focus"
        except BaseException:
            # Xvfb and xterm hold the test's output open: leave none of them behind.
            self.close()
            raise

    def focused(self):
        env = dict(os.environ, DISPLAY=self.display)
        subprocess.run(["xdotool", "windowfocus", self.window], env=env, capture_output=True,
                       timeout=20)
        # Until the window is mapped the focus may be nowhere, and getwindowfocus then fails.
        now = subprocess.run(["xdotool", "getwindowfocus"], env=env, capture_output=True,
                             timeout=20)
        return now.returncode == 0 and now.stdout.decode().strip() == self.window

    def x(self, *command):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(list(command), env=env, capture_output=True, check=True,
                              timeout=20).stdout

    def read(self, name):
        try:
            with open(os.path.join(self.folder, name)) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def key(self, name):
        self.x("xdotool", "key", name)

    def picture(self):
        return harness.read_xwd(self.x("xwd", "-silent", "-id", self.window))

    def close(self):
        for process in (getattr(self, "xterm", None), self.server):
            if process is not None and process.poll() is None:
                process.terminate()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def cells(picture):
    """The window cut into COLUMNS x ROWS cells: for each, the set of colours in it."""
    width, height, rgb = picture
    assert width % COLUMNS == 0 and height % ROWS == 0, f"cells of xterm {width} x {height}?"
    cw, ch = width // COLUMNS, height // ROWS
    out = {}
    for row in range(ROWS):
        for column in range(COLUMNS):
            colours = set()
            for y in range(row * ch, (row + 1) * ch):
                start = (y * width + column * cw) * 3
                line = rgb[start:start + cw * 3]
                colours.update(line[i:i + 3] for i in range(0, len(line), 3))
            out[column, row] = colours
    return out


def run_plain_locale(pixshow):
    term = Xterm(pixshow, "C", {"VGAFX_DISPLAY": "terminal", "VGAFX_SPEED": 4})
    try:
        def drawn():
            shown = cells(term.picture())
            return len({c for colours in shown.values() for c in colours}) > 4 and shown

        shown = harness.wait_for(drawn, 10)
        assert shown, "xterm never showed a picture"
        mixed = [cell for cell, colours in shown.items() if len(colours) > 1]
        assert not mixed, f"{len(mixed)} cells show a character, not a solid colour: {mixed[:5]}"
        term.key("q")
        assert harness.wait_for(lambda: term.read("after.txt"), 5), "the program did not end"
        assert term.read("status.txt").strip() == "0"
        assert term.read("before.txt") == term.read("after.txt"), "stty -a differs afterwards"
        assert "not UTF-8" in term.read("err.txt"), "no line said why the picture is coarser"
    finally:
        term.close()


def run_ctrl_s(pixshow):
    term = Xterm(pixshow, "C.UTF-8", {"VGAFX_DISPLAY": "terminal", "COLORTERM": "truecolor"})
    try:
        assert harness.wait_for(lambda: len({c for colours in cells(term.picture()).values()
                                             for c in colours}) > 4, 10), \
            "xterm never showed a picture"
        term.key("ctrl+s")
        time.sleep(0.5)
        term.key("q")
        assert harness.wait_for(lambda: term.read("after.txt"), 5), \
            "the program did not end after Ctrl+S and a key"
        assert term.read("status.txt").strip() == "0"
        assert term.read("before.txt") == term.read("after.txt"), "stty -a differs afterwards"
    finally:
        term.close()


def main():
    harness.need_tools("Xvfb", "xterm", "xdotool", "xwd", "stty")
    pixshow = sys.argv[1]
    cases = [("LANG=C", run_plain_locale), ("Ctrl+S", run_ctrl_s)]
    return harness.run_cases([(name, lambda case=case: case(pixshow)) for name, case in cases])


if __name__ == "__main__":
    sys.exit(main())
