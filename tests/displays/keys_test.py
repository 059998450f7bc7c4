#!/usr/bin/env python3
"""Key codes through each display's own path, as a person types them: xdotool into the window
under Xvfb, tmux's send-keys into the terminal display (tmux turns key names into the escape
sequences of its terminal), and xdotool into an xterm and a kitty under Xvfb running the terminal
display.
The program (tests/classic/probe.cpp) takes the keys with getch() or INT 16h and prints their
codes when it leaves mode 13h. The window also shows the palette the program loads into the DAC.

usage: keys_test.py PROBE HAS_WINDOW"""

import os
import shlex
import shutil
import subprocess
import sys
import time

import harness
import launch
from window_test import picture_box

# (xdotool name, tmux name, what getch() gives for it); None where a path has no such key.
KEYS = [
    ("a", "a", [97]),
    ("shift+a", "A", [65]),
    ("exclam", "!", [33]),
    ("Return", "Enter", [13]),
    ("BackSpace", "BSpace", [8]),
    ("Tab", "Tab", [9]),
    ("ctrl+a", "C-a", [1]),
    ("Up", "Up", [0, 72]),
    ("Down", "Down", [0, 80]),
    ("Left", "Left", [0, 75]),
    ("Right", "Right", [0, 77]),
    ("Home", "Home", [0, 71]),
    ("End", "End", [0, 79]),
    ("Prior", "PPage", [0, 73]),
    ("Next", "NPage", [0, 81]),
    ("Insert", "IC", [0, 82]),
    ("Delete", "DC", [0, 83]),
    ("F1", "F1", [0, 59]),
    ("F5", "F5", [0, 63]),
    ("F10", "F10", [0, 68]),
    ("Escape", "Escape", [27]),
]
EXPECTED = " ".join(str(c) for _, _, codes in KEYS for c in codes)
CODES = len(EXPECTED.split())
# What INT 16h AH=00h gives for the same keys, one AX each.
BIOS = ("1E61 1E41 0221 1C0D 0E08 0F09 1E01 4800 5000 4B00 4D00 4700 4F00 4900 5100 5200 5300 "
        "3B00 3F00 4400 011B")


def window_keys(probe, mode, count, expected):
    server, display = harness.start_xvfb(1280, 1024)
    folder = harness.temp_folder("keys")
    try:
        proc = launch.start(probe, mode, str(count), cwd=folder, DISPLAY=display,
                            VGAFX_DISPLAY="window", VGAFX_NAME="probe")
        env = dict(os.environ, DISPLAY=display)

        def x(*command):
            return subprocess.run(list(command), env=env, capture_output=True, check=True,
                                  timeout=20).stdout

        window = x("xdotool", "search", "--sync", "--name", "^PROBE$").split()[0].decode()
        x("xdotool", "windowfocus", "--sync", window)
        time.sleep(0.3)
        # The window's own hotkeys and keys alone that type nothing reach no program.
        for hotkey in ("shift", "ctrl", "alt+Return", "alt+Return", "F12"):
            x("xdotool", "key", hotkey)
        # Fullscreen on and off maps the window anew: the keys go to it once it has the focus
        # again, as a person's would.
        time.sleep(0.3)
        x("xdotool", "windowfocus", "--sync", window)
        time.sleep(0.3)
        for name, _, _ in KEYS:
            x("xdotool", "key", name)
        out, err = proc.communicate(timeout=10)
        assert proc.returncode == 0, f"status {proc.returncode}: {err}"
        assert out == expected + "\n", f"the window gave {out!r}, expected {expected!r}"
        saved = [f for f in os.listdir(folder) if f.endswith(".png")]
        assert saved == ["probe_0001.png"], f"F12 saved {saved}, not one screenshot"
    finally:
        if "proc" in locals() and proc.poll() is None:
            proc.kill()
            proc.wait()
        server.terminate()
        server.wait()


def window_palette(probe):
    """The ramp the probe loads through the ports (column 0 blue) and register 255 it sets
    through the BIOS (the last column, red) are the window's colours."""
    server, display = harness.start_xvfb(1280, 1024)
    folder = harness.temp_folder("keys")
    try:
        proc = launch.start(probe, "palette", "key", cwd=folder, DISPLAY=display,
                            VGAFX_DISPLAY="window", VGAFX_NAME="probe")
        env = dict(os.environ, DISPLAY=display)

        def x(*command):
            return subprocess.run(list(command), env=env, capture_output=True, check=True,
                                  timeout=20).stdout

        window = x("xdotool", "search", "--sync", "--name", "^PROBE$").split()[0].decode()
        x("xdotool", "windowfocus", "--sync", window)

        def shown():
            width, height, rgb = harness.read_xwd(x("xwd", "-silent", "-id", window))
            x0, y0, w, h = picture_box(width, height)
            row = (y0 + h // 2) * width
            left = rgb[3 * (row + x0):][:3]
            right = rgb[3 * (row + x0 + w - 1):][:3]
            assert (left, right) == (b"\0\0\xff", b"\xff\0\0"), \
                f"the window shows {tuple(left)} and {tuple(right)} at the picture's edges"

        harness.retry(shown, 5)
        x("xdotool", "key", "a")
        out, err = proc.communicate(timeout=10)
        assert proc.returncode == 0 and out == "63 0 0\n", f"{proc.returncode} {out!r} {err}"
    finally:
        if "proc" in locals() and proc.poll() is None:
            proc.kill()
            proc.wait()
        server.terminate()
        server.wait()


def tmux_keys(probe, mode, count, expected):
    folder = harness.temp_folder("keys")
    socket = "vgafx-keys-" + os.path.basename(folder).replace(" ", "-")
    env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE")}

    def tmux(*args):
        return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", *args], env=env,
                              capture_output=True, text=True, check=True, timeout=10).stdout

    script = os.path.join(folder, "run.sh")
    with open(script, "w") as f:
        f.write(f"""cd {shlex.quote(folder)}
unset COLORTERM VGAFX_KEYS VGAFX_KEY_AFTER VGAFX_SPEED
PROBE_OUT=out.txt VGAFX_DISPLAY=terminal {shlex.quote(probe)} {mode} {count} 2> err.txt
echo $? > status.txt
""")
    try:
        tmux("new-session", "-d", "-s", "t", "-x", "80", "-y", "24", "env PS1='$ ' sh -i")
        tmux("send-keys", "-t", "t", "-l", "sh " + shlex.quote(script))
        tmux("send-keys", "-t", "t", "Enter")
        # The picture is up once the pane is on the alternate screen.
        assert harness.wait_for(
            lambda: tmux("display", "-p", "-t", "t", "#{alternate_on}").strip() == "1", 10), \
            "the terminal display never opened"
        time.sleep(0.3)
        for _, name, _ in KEYS:
            # One at a time, as typed: an Escape and the next key together would be Alt+key.
            tmux("send-keys", "-t", "t", *(["-l"] if name == "!" else []), name)
            time.sleep(0.08)
        status_path = os.path.join(folder, "status.txt")
        assert harness.wait_for(lambda: os.path.exists(status_path), 10), \
            "the program did not end after the keys"

        def read(name):
            with open(os.path.join(folder, name)) as f:
                return f.read()

        assert read("status.txt").strip() == "0", f"status {read('status.txt')}: {read('err.txt')}"
        out = read("out.txt")
        assert out == expected + "\n", f"tmux gave {out!r}, expected {expected!r}"
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], env=env, capture_output=True)


def emulator_keys(kind, probe, mode, count, expected):
    """The terminal display in a terminal emulator (`kind`: xterm or kitty) under Xvfb, its keys
    typed with xdotool."""
    server, display = harness.start_xvfb()
    folder = harness.temp_folder("keys")
    script = os.path.join(folder, "run.sh")
    # xterm in half blocks; kitty as it comes, with its graphics protocol.
    blocks = "VGAFX_TERMINAL=blocks " if kind == "xterm" else ""
    with open(script, "w") as f:
        f.write(f"""cd {shlex.quote(folder)}
PROBE_OUT=out.txt VGAFX_DISPLAY=terminal {blocks}{shlex.quote(probe)} {mode} {count} 2> err.txt
echo $? > status.txt
sleep 60
""")
    env = launch.environment(DISPLAY=display, LANG="C.UTF-8")
    if kind == "xterm":
        env["TERM"] = "xterm-256color"
        argv = ["xterm", "-geometry", "80x24+0+0", "-title", "vgafx-keys"]
    else:
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        argv = ["kitty", "--config", "NONE", "-o", "remember_window_size=no", "--title",
                "vgafx-keys"]
    terminal = subprocess.Popen(argv + (["-e"] if kind == "xterm" else []) + ["sh", script],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    xenv = dict(os.environ, DISPLAY=display)

    def x(*command):
        return subprocess.run(list(command), env=xenv, capture_output=True, check=True,
                              timeout=60).stdout

    try:
        window = x("xdotool", "search", "--sync", "--name", "^vgafx-keys$").split()[0].decode()

        def focused():
            subprocess.run(["xdotool", "windowfocus", window], env=xenv, capture_output=True)
            now = subprocess.run(["xdotool", "getwindowfocus"], env=xenv, capture_output=True)
            return now.returncode == 0 and now.stdout.decode().strip() == window

        assert harness.wait_for(focused, 10), f"{kind} never got the focus"
        # The terminal display asks the terminal what it draws, says what it chose, and opens.
        err = os.path.join(folder, "err.txt")
        harness.wait_for(lambda: os.path.exists(err) and os.path.getsize(err) > 0, 30)
        time.sleep(0.5)
        for name, _, _ in KEYS:
            x("xdotool", "key", name)
            time.sleep(0.08)
        status_path = os.path.join(folder, "status.txt")
        assert harness.wait_for(lambda: os.path.exists(status_path), 10), \
            "the program did not end after the keys"
        def read(name):
            with open(os.path.join(folder, name)) as f:
                return f.read()

        assert read("status.txt").strip() == "0", f"status {read('status.txt')}: {read('err.txt')}"
        out = read("out.txt")
        assert out == expected + "\n", f"{kind} gave {out!r}, expected {expected!r}"
    finally:
        terminal.terminate()
        terminal.wait()
        server.terminate()
        server.wait()


def main():
    probe, has_window = sys.argv[1], sys.argv[2] == "ON"
    cases, skipped = [], []
    have = lambda *tools: all(shutil.which(t) for t in tools)
    if has_window and have("Xvfb", "xdotool"):
        cases += [("window getch", lambda: window_keys(probe, "getch", CODES, EXPECTED)),
                  ("window INT 16h", lambda: window_keys(probe, "bios", len(KEYS), BIOS)),
                  ("window palette", lambda: window_palette(probe))]
    else:
        skipped.append("window: no window display, Xvfb or xdotool")
    if have("tmux"):
        cases += [("tmux getch", lambda: tmux_keys(probe, "getch", CODES, EXPECTED)),
                  ("tmux INT 16h", lambda: tmux_keys(probe, "bios", len(KEYS), BIOS))]
    else:
        skipped.append("tmux: not installed")
    for kind in ("xterm", "kitty"):
        if have("Xvfb", "xdotool", kind):
            cases.append((f"{kind} getch",
                          lambda kind=kind: emulator_keys(kind, probe, "getch", CODES, EXPECTED)))
        else:
            skipped.append(f"{kind}: Xvfb, xdotool or {kind} not installed")
    if not cases:
        harness.skip("; ".join(skipped))
    sys.exit(harness.run_cases(cases, skipped))


if __name__ == "__main__":
    main()
