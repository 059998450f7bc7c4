#!/usr/bin/env python3
"""The terminal display at full resolution in real terminals under Xvfb: xterm as a VT340
(sixel) and kitty (its graphics protocol; it needs OpenGL, which Mesa's software renderer gives
it). xwd takes the terminal's picture, which is sampled at the centre of every screen pixel and
compared with the headless demo's screen and palette: exact in kitty, within 2/255 a channel in
sixel, every framebuffer row equally tall, 4:3 (or square), centred, black around. Then the
picture follows a resize, and after the end no image is left over the text.

usage: terminal_pixels_test.py PIXSHOW sixel|kitty"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time

import harness
import launch

WRAPPER = r'''
import fcntl, json, os, struct, sys, termios, time
folder, pixshow, settings = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
sys.path.insert(0, sys.argv[4])
import launch
rows, columns, xpixel, ypixel = struct.unpack("HHHH", fcntl.ioctl(1, termios.TIOCGWINSZ, b"\0" * 8))
with open(os.path.join(folder, "grid.json"), "w") as f:
    json.dump([columns, rows, xpixel // columns, ypixel // rows], f)
# In the terminal it was started in, with the X display that terminal is on.
with open(os.path.join(folder, "stderr"), "w") as err:
    proc = launch.start(pixshow, stdin=None, stdout=None, stderr=err,
                        **{"DISPLAY": os.environ["DISPLAY"], **settings})
    with open(os.path.join(folder, "pid"), "w") as f:
        f.write(str(proc.pid))
    status = proc.wait()
with open(os.path.join(folder, "status"), "w") as f:
    f.write(str(status))
time.sleep(120)
'''


# xterm's largest sixel image unless told otherwise (its maxGraphicSize resource).
XTERM_LARGEST = (1000, 1000)


def expected_box(grid, kind, square, largest=None):
    """Where the picture must be in the text area: the largest whole number of pixels a row that
    fits (for sixel, above the last text row, and no larger than the terminal's largest image),
    4:3 or 8:5, never fewer than 320 columns; centred, and for sixel moved back to a cell's
    corner."""
    columns, rows, cw, ch = grid
    width, height = columns * cw, (rows - (1 if kind == "sixel" else 0)) * ch
    room_width, room_height = (min(width, largest[0]), min(height, largest[1])) if largest else \
        (width, height)
    for scale in range(room_height // 200, 0, -1):
        w = 320 * scale if square or scale == 1 else round(200 * scale * 4 / 3)
        if w <= room_width:
            x, y = (width - w) // 2, (height - 200 * scale) // 2
            if kind == "sixel":
                x, y = x - x % cw, y - y % ch
            return x, y, w, 200 * scale
    raise AssertionError(f"text area {width} x {height} is too small for this test")


def differences(rgb, width, height, box, screen, palette, tolerance, limit=20, step=1):
    """Screen pixels (every `step`-th) whose colour, at each picture row the screen row covers,
    sampled at the pixel's horizontal centre, is not their palette colour within `tolerance`."""
    x0, y0, w, h = box
    scale = h // 200
    found = []
    for y in range(0, 200, step):
        for x in range(0, 320, step):
            expected = palette[screen[y * 320 + x]]
            px = x0 + (2 * x + 1) * w // 640
            for py in range(y0 + y * scale, y0 + (y + 1) * scale):
                at = (py * width + px) * 3
                got = rgb[at:at + 3]
                if any(abs(a - b) > tolerance for a, b in zip(got, expected)):
                    found.append(((x, y), (px, py), tuple(got), expected))
                    break
            if len(found) >= limit:
                return found
    return found


def outside_not_black(rgb, width, height, box, area):
    """Rows of the text area with a pixel outside the picture that is not black."""
    x0, y0, w, h = box
    left, top, aw, ah = area
    found = []
    for y in range(top, top + ah):
        row = rgb[y * width * 3:(y * width + left + aw) * 3]
        if y0 <= y < y0 + h:
            parts = [row[3 * left:3 * x0], row[3 * (x0 + w):]]
        else:
            parts = [row[3 * left:]]
        if any(part.count(0) != len(part) for part in parts):
            found.append(y)
    return found


class Terminal:
    def __init__(self, session, kind, settings, geometry="100x40"):
        self.s, self.kind = session, kind
        self.folder = tempfile.mkdtemp(prefix=f"vgafx-{kind}-", dir=session.folder)
        wrapper = os.path.join(self.folder, "wrapper.py")
        with open(wrapper, "w") as f:
            f.write(WRAPPER)
        settings = {"VGAFX_DISPLAY": "terminal", "VGAFX_SPEED": "2", **settings}
        command = ["python3", wrapper, self.folder, session.pixshow, json.dumps(settings),
                   os.path.dirname(os.path.abspath(launch.__file__))]
        env = dict(os.environ, DISPLAY=session.display)
        env.pop("TMUX", None)
        title = f"PIXTERM-{kind}-{len(session.terminals)}"
        if kind == "sixel":
            argv = ["xterm", "-ti", "vt340", "-b", "0", "-geometry", geometry, "-T", title,
                    "-e"] + command
        else:
            env["LIBGL_ALWAYS_SOFTWARE"] = "1"
            argv = ["kitty", "--config", "NONE", "-o", "window_padding_width=0",
                    "-o", "placement_strategy=top-left", "-o", "initial_window_width=100c",
                    "-o", "initial_window_height=30c", "-o", "remember_window_size=no",
                    "-o", "font_size=10", "--title", title] + command
        self.proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        session.terminals.append(self)
        found = session.find_window(title, timeout=60)
        self.window = found.split()[0].decode()
        grid_file = os.path.join(self.folder, "grid.json")
        if not harness.wait_for(lambda: os.path.exists(grid_file) and os.path.getsize(grid_file),
                                30):
            raise AssertionError(f"{kind}: the terminal did not start the program")
        time.sleep(0.1)
        with open(grid_file) as f:
            self.grid = json.load(f)

    def stderr(self):
        with open(os.path.join(self.folder, "stderr")) as f:
            return f.read()

    def capture(self):
        return harness.read_xwd(self.s.x("xwd", "-silent", "-id", self.window))

    def save(self, picture, name):
        path = os.path.join(self.folder, name)
        harness.write_rgb_png(path, *picture)
        return path

    def text_area(self, width, height, grid):
        """The text area's top left corner in the window: xterm keeps an equal border (at least
        one pixel) around it, kitty (without padding, placed top left) none."""
        if self.kind == "kitty":
            return 0, 0
        return (width - grid[0] * grid[2]) // 2, (height - grid[1] * grid[3]) // 2

    def check_picture(self, square, grid=None):
        """The pass the terminal shows, checked pixel for pixel."""
        grid = grid or self.grid
        inner = expected_box(grid, self.kind, square,
                             XTERM_LARGEST if self.kind == "sixel" else None)
        tolerance = 0 if self.kind == "kitty" else 2
        palette = self.s.reference.palette

        def check():
            width, height, rgb = picture = self.capture()
            left, top = self.text_area(width, height, grid)
            box = (inner[0] + left, inner[1] + top, inner[2], inner[3])
            for n in range(1, 400):
                screen = self.s.reference.screen(n)
                if differences(rgb, width, height, box, screen, palette, tolerance, 1, 7):
                    continue
                wrong = differences(rgb, width, height, box, screen, palette, tolerance)
                if wrong:
                    path = self.save(picture, "wrong.png")
                    raise AssertionError(f"{self.kind}: pass {n} nearly but not exactly shown "
                                         f"in {box}: {wrong[:5]}; picture in {path}")
                area = (left, top, grid[0] * grid[2], grid[1] * grid[3])
                dirty = outside_not_black(rgb, width, height, box, area)
                if dirty:
                    path = self.save(picture, "outside.png")
                    raise AssertionError(f"{self.kind}: not black around the picture {box} in "
                                         f"rows {dirty[:5]}; picture in {path}")
                return n
            path = self.save(picture, "none.png")
            raise AssertionError(f"{self.kind}: no pass of the demo shown in {inner} of a "
                                 f"{grid} text area; picture in {path}")

        return harness.retry(check, 40)

    def end_with_key(self):
        self.s.x("xdotool", "windowfocus", "--sync", self.window)
        self.s.x("xdotool", "type", "q")
        status = os.path.join(self.folder, "status")
        if not harness.wait_for(lambda: os.path.exists(status) and os.path.getsize(status), 10):
            raise AssertionError(f"{self.kind}: a key did not end the program")
        with open(status) as f:
            assert f.read() == "0", f"{self.kind}: exit status not 0"

    def end_with_signal(self):
        """SIGTERM while frames stream: the signal ends the program, which gives the terminal
        back first, whatever command it was in the middle of."""
        with open(os.path.join(self.folder, "pid")) as f:
            os.kill(int(f.read()), signal.SIGTERM)
        status = os.path.join(self.folder, "status")
        if not harness.wait_for(lambda: os.path.exists(status) and os.path.getsize(status), 10):
            raise AssertionError(f"{self.kind}: SIGTERM did not end the program")
        with open(status) as f:
            assert f.read() == str(-signal.SIGTERM), f"{self.kind}: not ended by the signal"

    def check_nothing_left(self):
        """After the end only text is left: no pixel of any colour but greys."""
        def check():
            width, height, rgb = picture = self.capture()
            for i in range(0, len(rgb), 3):
                r, g, b = rgb[i:i + 3]
                if max(r, g, b) - min(r, g, b) > 40:
                    path = self.save(picture, "left-over.png")
                    raise AssertionError(f"{self.kind}: coloured pixel at "
                                         f"{(i // 3) % width, (i // 3) // width} after the end; "
                                         f"picture in {path}")
        harness.retry(check, 5)

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class Session:
    def __init__(self, pixshow):
        self.pixshow = pixshow
        self.reference = harness.Reference(pixshow)
        self.palette = self.reference.palette
        self.folder = tempfile.mkdtemp(prefix="vgafx-terminal-pixels-")
        self.terminals = []
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            harness.skip("Xvfb did not start")
        self.display = ":" + number

    def kitty_starts(self):
        """True when kitty opens a window here within 30 s."""
        env = dict(os.environ, DISPLAY=self.display, LIBGL_ALWAYS_SOFTWARE="1")
        proc = subprocess.Popen(["kitty", "--config", "NONE", "--title", "PIXTERM-probe",
                                 "sleep", "30"], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            self.find_window("PIXTERM-probe", timeout=30)
            return True
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
            return False
        finally:
            proc.kill()
            proc.wait()

    def x(self, *command, timeout=20):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(list(command), env=env, capture_output=True, check=True,
                              timeout=timeout).stdout

    def find_window(self, title, timeout):
        """The ids of the windows named `title`, waiting up to `timeout` s for one. A search
        can fail at once when another window goes away while it looks (xdotool then exits
        with an X error), so a failed search is tried again until the time is up."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            try:
                return self.x("xdotool", "search", "--sync", "--name", f"^{title}$",
                              timeout=max(left, 1))
            except subprocess.CalledProcessError:
                if left <= 0:
                    raise
                time.sleep(0.2)

    def stop(self):
        for t in self.terminals:
            t.stop()
        self.server.terminate()
        self.server.wait()


def run(s, kind, square, resize):
    settings = {"VGAFX_ASPECT": "square"} if square else {}
    t = Terminal(s, kind, settings)
    name = {"kitty": "kitty graphics", "sixel": "sixel"}[kind]
    harness.wait_for(lambda: "terminal display" in t.stderr(), 5)
    assert f"terminal display: {name}" in t.stderr(), f"{kind}: chose {t.stderr()!r}"
    first = t.check_picture(square)
    later = harness.retry(lambda: _later(t, square, first), 15)
    print(f"ok: {kind}{' square' if square else ''}: passes {first} and {later} shown exactly "
          f"in a {t.grid[0]} x {t.grid[1]} text area of {t.grid[2]} x {t.grid[3]} cells")
    if resize:
        columns, rows, cw, ch = t.grid
        bigger = (columns + 40, rows + 12)
        s.x("xdotool", "windowsize", t.window, str(bigger[0] * cw), str(bigger[1] * ch))
        grid = [bigger[0], bigger[1], cw, ch]
        n = t.check_picture(square, grid)
        print(f"ok: {kind}: after a resize to {bigger[0]} x {bigger[1]} cells, pass {n} shown "
              f"exactly at {expected_box(grid, kind, square)}")
    t.end_with_key()
    t.check_nothing_left()
    print(f"ok: {kind}: a key ends the program and no image is left over the text")
    t.stop()


def run_signalled(s, kind):
    """SIGTERM while frames stream at full speed: the signal's way out gives the terminal back
    as the key's does."""
    t = Terminal(s, kind, {"VGAFX_SPEED": "1000000000"})
    name = {"kitty": "kitty graphics", "sixel": "sixel"}[kind]
    harness.wait_for(lambda: "terminal display" in t.stderr(), 5)
    assert f"terminal display: {name}" in t.stderr(), f"{kind}: chose {t.stderr()!r}"
    time.sleep(2)
    t.end_with_signal()
    t.check_nothing_left()
    print(f"ok: {kind}: SIGTERM at full speed ends the program and no image is left over the text")
    t.stop()


def run_large_xterms(s):
    """xterms larger than the largest sixel image xterm shows, up to the whole 1920 x 1200
    screen: the picture is the largest with whole rows inside that limit, centred, never an
    image xterm drops."""
    probe = s.terminals[0].grid if s.terminals else Terminal(s, "sixel", {}).grid
    cw, ch = probe[2], probe[3]
    for columns, rows in ((1100 // cw, 900 // ch), (1600 // cw, 1100 // ch),
                          (1920 // cw - 1, 1200 // ch)):
        t = Terminal(s, "sixel", {}, geometry=f"{columns}x{rows}+0+0")
        harness.wait_for(lambda: "terminal display" in t.stderr(), 5)
        assert "terminal display: sixel" in t.stderr(), f"chose {t.stderr()!r}"
        n = t.check_picture(False)
        print(f"ok: sixel in a {t.grid[0]} x {t.grid[1]} xterm ({t.grid[0] * cw} x "
              f"{t.grid[1] * ch} pixels): pass {n} shown exactly at "
              f"{expected_box(t.grid, 'sixel', False, XTERM_LARGEST)}")
        t.end_with_key()
        t.stop()


def _later(t, square, first):
    n = t.check_picture(square)
    assert n > first, f"{t.kind}: still pass {n}"
    return n


def main():
    pixshow, kind = sys.argv[1], sys.argv[2]
    tool = {"sixel": "xterm", "kitty": "kitty"}[kind]
    harness.need_tools("Xvfb", "xdotool", "xwd", tool)
    s = Session(pixshow)
    try:
        if kind == "kitty" and not s.kitty_starts():
            harness.skip("kitty does not start here (it needs OpenGL: Mesa's libgl1-mesa-dri)")
        run(s, kind, square=False, resize=True)
        if kind == "kitty":
            run(s, kind, square=True, resize=False)
        run_signalled(s, kind)
        if kind == "sixel":
            run_large_xterms(s)
    finally:
        s.stop()


if __name__ == "__main__":
    main()
