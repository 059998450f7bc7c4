#!/usr/bin/env python3
"""pixshow.exe under wine, as a Windows user meets it: its screen files against the golden
screens, the README's pictures and the host's pixshow; bad settings against the host's lines and
statuses; targets that exist, are read-only or are folders; Ctrl+C during a recording; no desktop;
and the window on an Xvfb of its own, driven by xdotool and read back with xwd.

usage: wine_test.py CASE PIXSHOW_EXE HOST_PIXSHOW WINE_PREFIX SOURCE_ROOT"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "displays"))
import harness  # noqa: E402
import launch  # noqa: E402

CASE, EXE, HOST, PREFIX, ROOT = sys.argv[1:6]
GOLDEN = os.path.join(ROOT, "tests", "runs", "golden")
DOCS = os.path.join(ROOT, "docs")
WINE = {"WINEPREFIX": PREFIX, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
# Resizes and closes a window the Windows way, and gives a program a Windows pipe as its standard
# input (tools/, built beside the exe).
TOOL = os.path.join(os.path.dirname(EXE), "tests", "windows", "tools", "window_tool.exe")
FEEDER = os.path.join(os.path.dirname(EXE), "tests", "windows", "tools", "pipe_feeder.exe")
# The example that shows what getch() and INT 16h give for each key, built beside the exe.
KEYVIEW = os.path.join(os.path.dirname(EXE), "examples", "keyview.exe")
MAKE_PREFIX = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine_prefix.sh")
# The tests read the program's output as text, so Windows' CR LF line ends arrive as LF.
BANNER = harness.BANNER
DESKTOP = (1280, 1024)


def run_exe(cwd, stdin=subprocess.DEVNULL, timeout=60, **settings):
    return launch.run("wine", EXE, stdin=stdin, cwd=cwd, timeout=timeout, **WINE, **settings)


def start_exe(cwd, prefix=PREFIX, program=EXE, **kwargs):
    settings = {k: v for k, v in kwargs.items() if k.startswith(("VGAFX_", "DISPLAY"))}
    streams = {k: v for k, v in kwargs.items() if k not in settings}
    return launch.start("wine", program, cwd=cwd, **streams, **{**WINE, "WINEPREFIX": prefix},
                        **settings)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def leftovers(folder):
    return [n for n in os.listdir(folder) if n.startswith(".vgafx-")]


def gif_frames(data):
    """The number of images of a whole GIF file: its blocks walked from the header to the
    trailer, which must be its last byte."""
    assert data[:6] == b"GIF89a", "no GIF89a header"
    flags = data[10]
    pos = 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)

    def sub_blocks(pos):
        while data[pos] != 0:
            pos += 1 + data[pos]
        return pos + 1

    frames = 0
    while True:
        kind = data[pos]
        if kind == 0x3B:
            assert pos == len(data) - 1, f"{len(data) - 1 - pos} bytes after the trailer"
            return frames
        if kind == 0x21:
            pos = sub_blocks(pos + 2)
        elif kind == 0x2C:
            local = data[pos + 9]
            pos += 10 + (3 << ((local & 7) + 1) if local & 0x80 else 0)
            pos = sub_blocks(pos + 1)
            frames += 1
        else:
            raise AssertionError(f"no GIF block at byte {pos} ({kind:#x})")


# --- screen files ------------------------------------------------------------------------

def test_files(folder):
    for n in (1, 10, 100, 10000):
        result = run_exe(folder, VGAFX_DISPLAY="none", VGAFX_KEY_AFTER=n, VGAFX_DUMP="screen.dump",
                         VGAFX_SCREENSHOT="screen.png")
        assert result.returncode == 0, f"N={n}: exit status {result.returncode}: {result.stderr}"
        assert result.stdout == BANNER, f"N={n}: standard output {result.stdout!r}"
        golden = os.path.join(GOLDEN, f"after-{n}-pass{'es' if n > 1 else ''}.bin")
        if os.path.exists(golden):
            assert read(os.path.join(folder, "screen.dump")) == read(golden), \
                f"N={n}: the dump is not {os.path.basename(golden)}"
        assert read(os.path.join(folder, "screen.png")) == read(
            os.path.join(DOCS, f"pixshow-{n}.png")), f"N={n}: the PNG is not docs/pixshow-{n}.png"
    result = run_exe(folder, VGAFX_DISPLAY="none", VGAFX_KEY_AFTER=300, VGAFX_RECORD_POLLS=3,
                     VGAFX_RECORD="piling.gif")
    assert result.returncode == 0, result.stderr
    assert read(os.path.join(folder, "piling.gif")) == read(
        os.path.join(DOCS, "pixshow-piling-up.gif")), "the GIF is not docs/pixshow-piling-up.gif"
    assert not leftovers(folder), f"temporary files left: {leftovers(folder)}"


def test_input_at_its_end(folder):
    # Standard input that is no console is a key once it has data or is at its end: one pass.
    data = os.path.join(folder, "input.txt")
    with open(data, "w") as f:
        f.write("x\n")
    read_end, write_end = os.pipe()
    os.write(write_end, b"piped\n")
    os.close(write_end)
    with open(data) as file_input:
        for name, stdin in (("/dev/null", subprocess.DEVNULL), ("a file", file_input),
                            ("a closed pipe", read_end)):
            result = run_exe(folder, stdin=stdin, VGAFX_DISPLAY="none", VGAFX_DUMP="end.dump")
            assert result.returncode == 0, f"{name}: {result.stderr}"
            assert read(os.path.join(folder, "end.dump")) == read(
                os.path.join(GOLDEN, "after-1-pass.bin")), f"{name}: not one pass"
    os.close(read_end)
    # Wine cannot look into a pipe from a Linux shell (it counts as at its end, as a file does),
    # but a pipe a Windows program makes is one: open and silent it is no key; a line written
    # into it, or its end, is.
    for how in ("write", "close"):
        result = launch.run("wine", FEEDER, "1500", how, "Z:" + EXE.replace("/", "\\"),
                            cwd=folder, **WINE, VGAFX_DISPLAY="none")
        assert result.returncode == 0 and result.stdout == BANNER, \
            f"{how}: status {result.returncode}, {result.stderr}"
        ended = int(result.stderr.split("ended after ")[1].split()[0])
        assert 1400 <= ended < 6000, f"a pipe that is silent for 1.5 s, then {how}: {ended} ms"


# --- settings ----------------------------------------------------------------------------

# Each with VGAFX_DISPLAY=none and one pass unless it says otherwise: the exe must say what the
# host's pixshow says, with the same exit status.
SAME_AS_HOST = [
    {"VGAFX_KEY_AFTER": "ten"},
    {"VGAFX_KEY_AFTER": "-3"},
    {"VGAFX_KEY_AFTER": "99999999999999999999999"},
    {"VGAFX_SPEED": "0"},
    {"VGAFX_SPEED": "fast"},
    {"VGAFX_RECORD_POLLS": "0", "VGAFX_RECORD": "r.gif"},
    {"VGAFX_RECORD_MB": "lots", "VGAFX_RECORD": "r.gif"},
    {"VGAFX_ASPECT": "round"},
    {"VGAFX_DUMP": ""},
    {"VGAFX_SCREENSHOT": ""},
    {"VGAFX_DISPLAY": "bogus"},
    {"VGAFX_KEYAFTER": "3"},
    {"VGAFX_NAME": ""},
    {"VGAFX_NAME": "a/b"},
    {"VGAFX_DUMP": "no such folder/d.dump"},
    {"VGAFX_DUMP": "same.png", "VGAFX_SCREENSHOT": "same.png"},
]

# What only Windows refuses, and what it says.
WINDOWS_ONLY = [
    ({"VGAFX_DISPLAY": "terminal"},
     'vgafx: VGAFX_DISPLAY="terminal" cannot open here (the terminal display is not built for '
     'Windows); choosing the "none" display\n', 0),
] + [
    ({"VGAFX_NAME": name},
     f'vgafx: VGAFX_NAME={value} {why}; naming the program "pixshow"\n', 0)
    for name, value, why in (
        ("a\\b", '"a\\\\b"', 'has a character Windows does not allow in a file name (\\)'),
        ("a:b", '"a:b"', "has a character Windows does not allow in a file name (:)"),
        ("what?", '"what?"', "has a character Windows does not allow in a file name (?)"),
        ("a*", '"a*"', "has a character Windows does not allow in a file name (*)"),
        ('say"', '"say\\""', 'has a character Windows does not allow in a file name (")'),
        ("<a>", '"<a>"', "has a character Windows does not allow in a file name (<)"),
        ("a|b", '"a|b"', "has a character Windows does not allow in a file name (|)"),
        ("CON", '"CON"', "is a device name on Windows"),
        ("nul", '"nul"', "is a device name on Windows"),
        ("com1.txt", '"com1.txt"', "is a device name on Windows"),
        ("LPT9", '"LPT9"', "is a device name on Windows"),
    )
]


def test_settings(folder):
    base = {"VGAFX_DISPLAY": "none", "VGAFX_KEY_AFTER": "1"}
    failures = []
    for case in SAME_AS_HOST:
        settings = {**base, **case}
        host = launch.run(HOST, cwd=folder, **settings)
        exe = run_exe(folder, **settings)
        said = exe.stderr
        if (exe.returncode, said) != (host.returncode, host.stderr):
            failures.append(f"{case}: host {host.returncode} {host.stderr!r}, "
                            f"exe {exe.returncode} {said!r}")
    for case, expected, status in WINDOWS_ONLY:
        exe = run_exe(folder, **{**base, **case})
        said = exe.stderr
        if (exe.returncode, said) != (status, expected):
            failures.append(f"{case}: expected {status} {expected!r}, got {exe.returncode} "
                            f"{said!r}")
    assert not failures, "\n  ".join(["settings that differ:"] + failures)


# --- targets -----------------------------------------------------------------------------

def test_targets(folder):
    dump = os.path.join(folder, "old.dump")
    with open(dump, "wb") as f:
        f.write(b"an older dump")
    result = run_exe(folder, VGAFX_DISPLAY="none", VGAFX_KEY_AFTER=1, VGAFX_DUMP="old.dump")
    assert result.returncode == 0 and result.stderr == "", result.stderr
    assert read(dump) == read(os.path.join(GOLDEN, "after-1-pass.bin")), "not replaced"

    protected = os.path.join(folder, "protected.dump")
    with open(protected, "wb") as f:
        f.write(b"keep me")
    os.chmod(protected, 0o444)
    result = run_exe(folder, VGAFX_DISPLAY="none", VGAFX_KEY_AFTER=1,
                     VGAFX_DUMP="protected.dump")
    assert result.returncode == 1, f"exit status {result.returncode}"
    assert result.stderr == (
        'vgafx: cannot write VGAFX_DUMP="protected.dump": the file is write-protected; the '
        'screen is not saved\n'), result.stderr
    assert read(protected) == b"keep me", "a read-only file was changed"

    os.mkdir(os.path.join(folder, "a folder"))
    result = run_exe(folder, VGAFX_DISPLAY="none", VGAFX_KEY_AFTER=1, VGAFX_SCREENSHOT="a folder")
    assert result.returncode == 1 and result.stderr == (
        'vgafx: cannot write VGAFX_SCREENSHOT="a folder": it is a folder; the screen is not '
        'saved\n'), result.stderr

    # A device is written where it is.
    result = run_exe(folder, VGAFX_DISPLAY="none", VGAFX_KEY_AFTER=1, VGAFX_DUMP="NUL",
                     VGAFX_RECORD="nul")
    assert result.returncode == 0 and result.stderr == "", result.stderr
    assert not leftovers(folder), f"temporary files left: {leftovers(folder)}"


# --- Ctrl+C ------------------------------------------------------------------------------

def test_ctrl_c(folder):
    # Wine hands SIGINT to the console's control handlers as Ctrl+C: the recording is completed
    # with the frames taken so far and put in place, and nothing else is left.
    # The scripted key lies far ahead, so only Ctrl+C ends the program.
    proc = start_exe(folder, VGAFX_DISPLAY="none", VGAFX_SPEED=200, VGAFX_RECORD_POLLS=5,
                     VGAFX_KEY_AFTER=4000000000, VGAFX_RECORD="cut.gif",
                     VGAFX_SCREENSHOT="never.png")
    try:
        grown = harness.wait_for(
            lambda: any(os.path.getsize(os.path.join(folder, n)) > 20000
                        for n in leftovers(folder)), 20)
        assert grown, "the recording did not start"
        proc.send_signal(signal.SIGINT)
        _, err = proc.communicate(timeout=20)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    path = os.path.join(folder, "cut.gif")
    assert os.path.exists(path), f"no recording after Ctrl+C; stderr {err!r}"
    frames = gif_frames(read(path))
    assert frames >= 2, f"{frames} frames"
    assert not leftovers(folder), f"temporary files left: {leftovers(folder)}"
    assert not os.path.exists(os.path.join(folder, "never.png")), "a screenshot after Ctrl+C"
    # Wine reports an exit status of its own here; only Windows gives 0xC000013A.
    print(f"NOTE exit status under wine after Ctrl+C: {proc.returncode}")


# --- no desktop --------------------------------------------------------------------------

def test_no_desktop(folder):
    # Without a display server wine has no desktop: the none display, standard input as keys.
    result = run_exe(folder, VGAFX_DUMP="quiet.dump")
    assert result.returncode == 0 and result.stdout == BANNER, result.stderr
    assert read(os.path.join(folder, "quiet.dump")) == read(
        os.path.join(GOLDEN, "after-1-pass.bin"))
    result = run_exe(folder, VGAFX_DISPLAY="window", VGAFX_DUMP="asked.dump")
    said = result.stderr
    assert result.returncode == 0, said
    assert said.startswith('vgafx: VGAFX_DISPLAY="window" cannot open here (') and \
        said.endswith('); choosing the "none" display\n') and said.count("\n") == 1 and \
        "Success" not in said and "()" not in said, said
    assert read(os.path.join(folder, "asked.dump")) == read(
        os.path.join(GOLDEN, "after-1-pass.bin"))


# --- the window --------------------------------------------------------------------------

def picture_box(width, height, square=False):
    """Where the picture must be in a client area of width x height: the largest whole scale
    that fits, 4:3 (or 8:5 with square pixels), centred."""
    for scale in range(height // 200, 0, -1):
        w = 320 * scale if square else (800 * scale + 1) // 3
        if w <= width:
            return (width - w) // 2, (height - 200 * scale) // 2, w, 200 * scale
    raise AssertionError(f"window {width} x {height} is too small for this test")


def expected_picture(width, height, screen, palette, square):
    """Every device pixel of the window: device column x of the box shows screen column
    x * 320 // w, device row y shows screen row y // scale, black around."""
    x0, y0, w, h = picture_box(width, height, square)
    colours = [bytes(c) for c in palette]
    columns = [x * 320 // w for x in range(w)]
    black = b"\0\0\0"
    rows = []
    for y in range(height):
        if y0 <= y < y0 + h:
            source = screen[(y - y0) // (h // 200) * 320:][:320]
            rows.append(black * x0 + b"".join(colours[source[c]] for c in columns) +
                        black * (width - x0 - w))
        else:
            rows.append(black * width)
    return b"".join(rows)


class Desktop:
    def __init__(self, folder):
        harness.need_tools("Xvfb", "xdotool", "xwd")
        self.folder = folder
        self.server, self.display = harness.start_xvfb(*DESKTOP)
        self.reference = harness.Reference(HOST)
        # A prefix of this desktop's own: the shared one's desktop has no display.
        self.prefix = os.path.join(folder, "prefix")
        subprocess.run(["sh", MAKE_PREFIX, self.prefix, self.display], check=True, timeout=120)

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=self.prefix))
        self.server.terminate()
        self.server.wait()

    def x(self, *command):
        return subprocess.run(list(command), env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, check=True, timeout=20).stdout

    def launch(self, title="PIXSHOW", program=EXE, **settings):
        proc = start_exe(self.folder, self.prefix, program, DISPLAY=self.display,
                         VGAFX_DISPLAY="window", **settings)
        found = self.x("xdotool", "search", "--sync", "--name", f"^{title}$").split()
        window = found[0].decode()
        self.x("xdotool", "windowfocus", "--sync", window)
        return proc, window

    def tool(self, *args):
        subprocess.run(["wine", TOOL, *args], check=True, timeout=30, capture_output=True,
                       env=launch.environment(DISPLAY=self.display,
                                              **{**WINE, "WINEPREFIX": self.prefix}))

    def geometry(self, window):
        values = dict(line.split("=") for line in
                      self.x("xdotool", "getwindowgeometry", "--shell", window).decode().split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def frame_of(self, window, client):
        """The frame wine draws around a window with no window manager (left, top, right,
        bottom), from the window's outer size and the client size it must have."""
        width, height = self.geometry(window)
        side = (width - client[0]) // 2
        top = height - client[1] - side
        assert 0 <= side <= 16 and side <= top <= 64 and width - client[0] == 2 * side, \
            f"a {width} x {height} window cannot hold a {client[0]} x {client[1]} client area"
        return side, top, side, side

    def shown_passes(self, window, square=False, frame=(0, 0, 0, 0)):
        """The pass whose screen the window's client area (the window less `frame`) shows,
        every device pixel exact; fails with a PNG of the client area in the test's folder when
        it shows none. Returns it with the client area's size."""
        outer_w, outer_h, outer = harness.read_xwd(self.x("xwd", "-silent", "-id", window))
        left, top, right, bottom = frame
        width, height = outer_w - left - right, outer_h - top - bottom
        rgb = b"".join(outer[((top + y) * outer_w + left) * 3:][:width * 3] for y in range(height))
        for n in range(1, 200):
            if rgb == expected_picture(width, height, self.reference.screen(n),
                                       self.reference.palette, square):
                return n, (width, height)
        path = os.path.join(self.folder, f"window-{width}x{height}.png")
        harness.write_rgb_png(path, width, height, rgb)
        raise AssertionError(f"the window ({width} x {height}) shows no screen of the demo "
                             f"exactly; its picture is in {path}")


def running(proc, seconds):
    time.sleep(seconds)
    return proc.poll() is None


def ends(proc, within=10, banner=True):
    """Standard error of a program that ends with status 0 (and the banner); with `banner`
    False, its standard output."""
    try:
        out, err = proc.communicate(timeout=within)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.communicate()
        raise AssertionError(f"the program did not end within {within} s")
    assert proc.returncode == 0 and (out == BANNER or not banner), \
        f"status {proc.returncode}, out {out!r}, err {err!r}"
    return err if banner else out


def test_window(folder):
    desk = Desktop(folder)
    try:
        window_sizes_square_fullscreen(desk)
        window_keys_and_screenshots(desk)
        window_close_and_name(desk)
        window_keys_as_the_bios_gives_them(desk)
    finally:
        desk.stop()


def window_sizes_square_fullscreen(desk):
    for square, first in ((False, (1067, 800)), (True, (960, 600))):
        settings = {"VGAFX_ASPECT": "square"} if square else {}
        # One pass a second: the picture stands still long enough to be read whole.
        proc, window = desk.launch(VGAFX_SPEED=1, **settings)
        try:
            frame = desk.frame_of(window, first)
            clients = [(700, 500), (333, 211), (1000, 420), (641, 401)]
            for client in [first] + clients:
                if client != first:
                    desk.tool("PIXSHOW", "size", *map(str, client))

                def exact(client=client):
                    _, shown = desk.shown_passes(window, square, frame)
                    assert shown == client, f"the client area is {shown}, not {client}"
                harness.retry(exact, 10)
            if not square:
                desk.x("xdotool", "key", "alt+Return")

                def fullscreen():
                    _, shown = desk.shown_passes(window)
                    assert shown == DESKTOP, f"Alt+Enter: {shown}, not the whole screen"
                harness.retry(fullscreen, 10)
                desk.x("xdotool", "key", "F11")

                def back():
                    _, shown = desk.shown_passes(window, False, frame)
                    assert shown == clients[-1], f"F11 back: {shown}"
                harness.retry(back, 10)
                desk.x("xdotool", "key", "F11")
                harness.retry(fullscreen, 10)
            assert proc.poll() is None, "a size change or fullscreen ended the program"
            desk.x("xdotool", "key", "x")
            ends(proc)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.communicate()


def window_keys_and_screenshots(desk):
    proc, window = desk.launch(VGAFX_SPEED=4)
    try:
        # Each lock key twice, so that the desktop's locks are as before for the cases after.
        for key in ("shift", "ctrl", "alt", "super", "Caps_Lock", "Num_Lock", "Scroll_Lock",
                    "Caps_Lock", "Num_Lock", "Scroll_Lock"):
            desk.x("xdotool", "key", key)
        assert running(proc, 1.0), "a modifier or lock key alone ended the program"
        saved = []
        for number, key in ((1, "F12"), (2, "ctrl+F5")):
            name = f"pixshow_{number:04}.png"
            path = os.path.join(desk.folder, name)
            desk.x("xdotool", "key", key)
            assert harness.wait_for(lambda: os.path.exists(path), 5), f"{key} wrote no {name}"
            assert running(proc, 0.3), f"{key} ended the program"
            w, h, palette, indices = harness.read_indexed_png(path)
            assert (w, h) == (320, 200) and palette == desk.reference.palette
            assert desk.reference.passes_of(indices) is not None, f"{name}: no screen of the demo"
            saved.append(name)
        desk.x("xdotool", "key", "x")
        said = ends(proc)
        lines = said.splitlines()
        assert len(lines) == 2 and all(
            line.startswith("vgafx: saved the screen as \"") and line.endswith(f'\\{name}"')
            for line, name in zip(lines, saved)), said
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()


def window_close_and_name(desk):
    # Closing the window, as its close button does, is a key.
    proc, window = desk.launch()
    assert running(proc, 0.5), "the program ended before the window was closed"
    desk.tool("PIXSHOW", "close")
    assert ends(proc) == ""
    # VGAFX_NAME names the window (in capitals) and the screenshots.
    proc, window = desk.launch(title="STARFIELD", VGAFX_NAME="Starfield")
    path = os.path.join(desk.folder, "Starfield_0001.png")
    desk.x("xdotool", "key", "F12")
    assert harness.wait_for(lambda: os.path.exists(path), 5), "F12 wrote no Starfield_0001.png"
    desk.x("xdotool", "key", "Return")
    ends(proc)


def window_keys_as_the_bios_gives_them(desk):
    # keyview takes each key with getch() after INT 16h AH=01h has shown its word: the window
    # hands the program scan code and ASCII code together, as the BIOS buffer holds them.
    proc, _ = desk.launch(title="KEYVIEW", program=KEYVIEW)
    try:
        for key in ("a", "Up", "F1", "ctrl+b", "shift", "Return", "Escape"):
            desk.x("xdotool", "key", "--delay", "150", key)
            time.sleep(0.3)  # keyview takes the next key once the last one's line has faded
        out = ends(proc, banner=False).splitlines()
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.communicate()
    words = [line.split()[-1] for line in out[1:]]
    assert out[0] == "KEYVIEW: 6 keys" and words == ["1E61", "4800", "3B00", "3002", "1C0D",
                                                     "011B"], out

CASES = {
    "files": [test_files, test_input_at_its_end],
    "settings": [test_settings],
    "targets": [test_targets],
    "ctrl_c": [test_ctrl_c],
    "no_desktop": [test_no_desktop],
    "window": [test_window],
}


def main():
    if not os.path.exists(EXE):
        harness.skip(f"{EXE} was not built")
    cases = []
    for test in CASES[CASE]:
        folder = harness.temp_folder(f"windows {test.__name__}")
        cases.append((test.__name__, lambda test=test, folder=folder: test(folder)))
    return harness.run_cases(cases)


if __name__ == "__main__":
    sys.exit(main())
