#!/usr/bin/env python3
"""The window display under Xvfb, driven the way a person would: xdotool gives the window focus
and types, xwd takes its picture, and a close request comes as a window manager sends it.

usage: window_test.py PIXSHOW CLOSE_WINDOW [EXAMPLE_PROGRAM]"""

import os
import shutil
import subprocess
import sys
import time

import harness
import launch

DESKTOP = (1280, 1024)
# How long a program may take to end once it has a key waiting.
BANNER_TIMEOUT = 3.0


def picture_box(width, height):
    """Where the 320 x 200 picture must be in a window of width x height: 4:3, every row of the
    framebuffer equally thick (a whole vertical scale), as large as fits, centred."""
    for scale in range(height // 200, 0, -1):
        w = round(200 * scale * 4 / 3)
        if w <= width:
            return (width - w) // 2, (height - 200 * scale) // 2, w, 200 * scale
    raise AssertionError(f"window {width} x {height} is too small for this test")


def mismatches(rgb, width, height, screen, palette, box, limit=50, rows=None):
    """Pixels of the window picture that are not the screen scaled into `box`: inside, the
    colour of the framebuffer pixel under it (one column either side is allowed, as horizontal
    scaling by a fraction may round either way; rows must be exact); outside, black."""
    x0, y0, w, h = box
    colours = [bytes(c) for c in palette]
    scale = h // 200
    columns = [(x - x0) * 320 // w for x in range(x0, x0 + w)]
    black = b"\0\0\0"
    found = []
    for y in range(height) if rows is None else rows:
        row = rgb[y * width * 3:(y + 1) * width * 3]
        if not y0 <= y < y0 + h:
            expected = black * width
            source = None
        else:
            source = screen[(y - y0) // scale * 320:][:320]
            expected = (black * x0 + b"".join(colours[source[sx]] for sx in columns) +
                        black * (width - x0 - w))
        if row == expected:
            continue
        for x in range(width):
            pixel = row[3 * x:3 * x + 3]
            if pixel == expected[3 * x:3 * x + 3]:
                continue
            if source is not None and x0 <= x < x0 + w:
                sx = columns[x - x0]
                if any(pixel == colours[source[n]] for n in (sx - 1, sx + 1) if 0 <= n < 320):
                    continue
            found.append((x, y))
            if len(found) >= limit:
                return found
    return found


class Session:
    def __init__(self, args):
        self.pixshow, self.close_window = args[:2]
        self.example = args[2] if len(args) > 2 and args[2] else None
        self.reference = harness.Reference(self.pixshow)
        self.folder = harness.temp_folder("window")
        self.start_server()

    def start_server(self):
        self.server, self.display = self.new_server()

    @staticmethod
    def new_server():
        return harness.start_xvfb(*DESKTOP)

    def stop(self):
        self.server.terminate()
        self.server.wait()

    def x(self, *command, check=True, display=None):
        env = dict(os.environ, DISPLAY=display or self.display)
        return subprocess.run(list(command), env=env, capture_output=True, check=check,
                              timeout=20).stdout

    def launch(self, display=None, stdin=subprocess.PIPE, program=None, title="PIXSHOW",
               **settings):
        # By default standard input stays open and silent, so only the window can make a key
        # waiting.
        proc = launch.start(program or self.pixshow, stdin=stdin, cwd=self.folder,
                            **{"DISPLAY": display or self.display, "VGAFX_DISPLAY": "window",
                               **settings})
        out = self.x("xdotool", "search", "--sync", "--name", f"^{title}$", display=display).split()
        window = out[0].decode()
        self.x("xdotool", "windowfocus", "--sync", window, display=display)
        return proc, window

    def geometry(self, window):
        values = dict(line.split("=") for line in
                      self.x("xdotool", "getwindowgeometry", "--shell", window).decode().split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def capture(self, window):
        return harness.read_xwd(self.x("xwd", "-silent", "-id", window))

    def shown_passes(self, window=None, picture=None):
        """The number of passes whose screen the window (or a picture taken of it) shows,
        scaled; fails with a PNG of the window in the test's folder when it shows none."""
        width, height, rgb = picture or self.capture(window)
        box = picture_box(width, height)
        candidates = range(1, 100)  # a run of this test draws 4 passes a second, for seconds
        sample = range(0, height, 23)  # a quick look first, then every row
        for n in candidates:
            screen = self.reference.screen(n)
            if mismatches(rgb, width, height, screen, self.reference.palette, box, 1, sample):
                continue
            if not mismatches(rgb, width, height, screen, self.reference.palette, box):
                return n, (width, height)
        path = os.path.join(self.folder, "window-actual.png")
        harness.write_rgb_png(path, width, height, rgb)
        raise AssertionError(f"the window ({width} x {height}) shows no screen of the demo "
                             f"scaled into {box}; its picture is in {path}")


def still_running(proc, seconds):
    time.sleep(seconds)
    return proc.poll() is None


def ends_with_banner(proc, within, *lines):
    """The program ends within `within` s, exit status 0, the banner on standard output and on
    standard error one line for each of `lines`, containing it."""
    try:
        out, err = proc.communicate(timeout=within)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        raise AssertionError(f"the program did not end within {within} s")
    assert proc.returncode == 0, f"exit status {proc.returncode}, stderr: {err}"
    assert out == harness.BANNER, f"standard output was {out!r}"
    said = err.splitlines()
    assert len(said) == len(lines) and all(part in line for part, line in zip(lines, said)) \
        and err.endswith("\n") == bool(lines), f"standard error was {err!r}"


def test_picture_and_keys(s):
    keep = os.path.join(s.folder, "pixshow_0003.png")
    with open(keep, "wb") as f:
        f.write(b"an older screenshot")
    dump = os.path.join(s.folder, "final.dump")
    proc, window = s.launch(VGAFX_SPEED=4, VGAFX_DUMP=dump)

    width, height = s.geometry(window)
    assert (width, height) == (1067, 800), f"first size {width} x {height}"
    time.sleep(1.2)

    def later_pass():
        passes, _ = s.shown_passes(window)
        assert passes >= 2, f"after a moment the window still shows pass {passes}"
    harness.retry(later_pass, 10)

    s.x("xdotool", "key", "shift")
    s.x("xdotool", "key", "ctrl")
    s.x("xdotool", "key", "alt+Return")
    assert still_running(proc, 0.8), "a lone modifier or the fullscreen hotkey ended the program"

    saved = []
    for number, key in ((4, "F12"), (5, "ctrl+F5")):
        screenshot = os.path.join(s.folder, f"pixshow_{number:04}.png")
        s.x("xdotool", "key", key)
        assert harness.wait_for(lambda: os.path.exists(screenshot), 2), \
            f"{key} wrote no {os.path.basename(screenshot)}"
        assert still_running(proc, 0.3), f"the screenshot hotkey {key} ended the program"
        w, h, palette, indices = harness.read_indexed_png(screenshot)
        assert (w, h) == (320, 200) and palette == s.reference.palette
        assert s.reference.passes_of(indices) is not None, "the screenshot is no screen of the demo"
        saved.append(f'vgafx: saved the screen as "{screenshot}"')
    with open(keep, "rb") as f:
        assert f.read() == b"an older screenshot", "an existing screenshot was overwritten"

    # Letterboxed: a wide window keeps the picture 4:3 with black bars at the sides.
    s.x("xdotool", "windowsize", "--sync", window, "1000", "500")

    def letterboxed():
        _, size = s.shown_passes(window)
        assert size == (1000, 500), f"the window did not take the new size: {size}"
    harness.retry(letterboxed, 10)

    taken = time.monotonic()
    picture = s.capture(window)
    s.x("xdotool", "key", "x")
    ends_with_banner(proc, 1.0, *saved)
    elapsed = time.monotonic() - taken
    shown, _ = s.shown_passes(picture=picture)
    with open(dump, "rb") as f:
        final = s.reference.passes_of(f.read())
    # The picture is current: the program ended no earlier than the pass it shows, and no later
    # than the passes that 4 a second allow between taking it and the end (on an idle machine
    # that is the same pass or the next; a loaded one may take longer to capture and type).
    allowed = shown + 1 + int(elapsed * 4)
    assert shown <= final <= allowed, \
        f"window showed pass {shown}, program ended at {final} ({elapsed:.2f} s later)"


def test_close_ends_program(s):
    proc, window = s.launch()
    assert still_running(proc, 0.5), "the program ended before the window was closed"
    s.x(s.close_window, window)
    ends_with_banner(proc, within=1.0)


def test_input_that_is_no_terminal_is_no_key(s):
    # Started from a desktop, an IDE or a script: the window's keys count, standard input not.
    data = os.path.join(s.folder, "input.txt")
    with open(data, "w") as f:
        f.write("some input\n")
    read, write = os.pipe()
    os.write(write, b"piped\n")
    os.close(write)
    with open(data) as file_input:
        for name, stdin in (("at its end", subprocess.DEVNULL), ("a file", file_input),
                            ("a pipe with data, closed", read)):
            proc, window = s.launch(stdin=stdin)
            assert still_running(proc, 0.8), f"input that is {name} ended the program"
            s.x("xdotool", "key", "x")
            ends_with_banner(proc, within=BANNER_TIMEOUT)
    os.close(read)


def test_enter_in_the_launching_terminal_ends_program(s):
    # Started from a terminal, the demo in its window also ends with Enter typed there.
    if shutil.which("tmux") is None:
        print("SKIPPED test_enter_in_the_launching_terminal_ends_program: tmux not installed")
        return
    from terminal_test import Pane
    pane = Pane(s.pixshow, s.reference, {"DISPLAY": s.display, "VGAFX_DISPLAY": "window"})
    try:
        s.x("xdotool", "search", "--sync", "--name", "^PIXSHOW$")
        assert not pane.finished(0.5), "the program ended before a key"
        pane.tmux("send-keys", "-t", "t", "Enter")
        assert pane.finished(), "Enter in the launching terminal did not end the program"
        status = pane.read("status.txt").strip()
        assert status == "0", f"exit status {status}"
    finally:
        pane.close()


def test_program_name_in_title_and_screenshots(s):
    # Every program gets its own name (in capitals in the title, as DOS shows it), and
    # VGAFX_NAME gives it another.
    cases = [(s.pixshow, {"VGAFX_NAME": "Starfield"}, "STARFIELD", "Starfield_0001.png")]
    if s.example:
        cases.append((s.example, {}, "PALETTE_CHART", "palette_chart_0001.png"))
    for program, settings, title, screenshot in cases:
        proc, _ = s.launch(program=program, title=title, **settings)
        path = os.path.join(s.folder, screenshot)
        s.x("xdotool", "key", "F12")
        assert harness.wait_for(lambda: os.path.exists(path), 2), f"F12 wrote no {screenshot}"
        s.x("xdotool", "key", "x")
        _, err = proc.communicate(timeout=BANNER_TIMEOUT)
        assert proc.returncode == 0, f"{title}: exit status {proc.returncode}"
        assert err == f'vgafx: saved the screen as "{path}"\n', f"{title}: stderr {err!r}"


def test_server_going_away_ends_program(s):
    # As if the window were closed: the banner, and one line saying what happened.
    server, display = s.new_server()
    try:
        proc, _ = s.launch(display=display)
        assert still_running(proc, 0.5), "the program ended before its display server went away"
    finally:
        server.kill()
        server.wait()
    ends_with_banner(proc, 2.0, "display server went away")


def run_tests(s, tests):
    """Runs each test function with the session, which is stopped afterwards."""
    try:
        return harness.run_cases([(t.__name__, lambda t=t: t(s)) for t in tests])
    finally:
        s.stop()


def main():
    harness.need_tools("Xvfb", "xdotool", "xwd")
    return run_tests(Session(sys.argv[1:4]),
                     (test_picture_and_keys, test_close_ends_program,
                      test_input_that_is_no_terminal_is_no_key,
                 test_enter_in_the_launching_terminal_ends_program,
                      test_program_name_in_title_and_screenshots,
                      test_server_going_away_ends_program))


if __name__ == "__main__":
    sys.exit(main())
