#!/usr/bin/env python3
"""The terminal display when things go wrong around it, each the way a user meets it:
- a program using the library that calls abort() or throws an exception nobody catches;
- messages written while the picture is shown (a recording that cannot be written), and lines a
  program prints then, which must be on the main screen afterwards, whatever TMPDIR is;
- Ctrl+S pressed in the terminal;
- a terminal that takes no more output (nobody reads the other side of the pty), where a key and
  SIGTERM must still end the program at once;
- a signal that dumps core (SIGQUIT) where core dumps are asked for: the same end, core dump
  included, as without the terminal display;
- started with setsid, so that the terminal is not its controlling terminal;
- a locale that is not UTF-8, where the half block cannot be shown.

usage: terminal_faults_test.py PIXSHOW ENDS_BADLY PRINTS"""

import errno
import fcntl
import os
import pty
import re
import resource
import select
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import termios
import time

import harness
import launch
from terminal_test import UPPER_HALF, Pane, check_restored


def main_screen(pane):
    return pane.capture(False)


def run_ends_badly(ends_badly, how):
    pane = Pane(ends_badly, None, {"VGAFX_DISPLAY": "terminal", "ENDS_BADLY": how})
    try:
        assert harness.wait_for(lambda: pane.flags() == (True, False), 5), "no picture shown"
        check_restored(pane, 128 + signal.SIGABRT)
        screen = main_screen(pane)
        assert "ends_badly: giving up while drawing" in screen, \
            "the line written while drawing is not on the main screen:\n" + screen
        if how == "throw":
            assert "nobody catches this" in screen, \
                "the uncaught exception's report is not on the main screen:\n" + screen
    finally:
        pane.close()


def run_held_message(pixshow, way_out):
    """VGAFX_RECORD names a file in a folder that does not exist: its message is written while
    the picture is shown. A screenshot that cannot be written is reported as the program leaves
    the picture."""
    settings = {"VGAFX_DISPLAY": "terminal", "VGAFX_SPEED": 100,
                "VGAFX_RECORD": "/nonexistent-folder/movie.gif",
                "VGAFX_SCREENSHOT": "/nonexistent-folder/last.png"}
    pane = Pane(pixshow, None, settings)
    try:
        pane.wait_for_picture()
        if way_out == "key":
            pane.tmux("send-keys", "-t", "t", "q")
            expected = ("VGAFX_RECORD", "VGAFX_SCREENSHOT")
        else:
            os.kill(pane.pid, way_out)
            expected = ("VGAFX_RECORD",)
        assert pane.finished(), "the program did not end"
        assert pane.flags() == (False, True), "alternate screen or hidden cursor left behind"
        screen = main_screen(pane)
        for name in expected:
            assert name in screen, f"the message about {name} is not on the main screen:\n{screen}"
    finally:
        pane.close()


def run_printed_lines(prints, tmpdir):
    """Lines printed on standard output and standard error while the picture is shown are not
    drawn over it; they appear, in order, on the main screen when the program leaves the mode,
    wherever TMPDIR points (missing, or not a folder), as nothing is kept in a file."""
    settings = {"VGAFX_DISPLAY": "terminal", "COLORTERM": "truecolor"}
    if tmpdir is not None:
        settings["TMPDIR"] = tmpdir
    pane = Pane(prints, None, settings)
    try:
        assert harness.wait_for(lambda: pane.flags() == (True, False), 5), "no picture shown"
        time.sleep(0.5)
        shown = pane.capture(False)
        assert "out 1" not in shown and "err 2" not in shown, \
            "lines were written over the picture:\n" + shown
        pane.tmux("send-keys", "-t", "t", "q")
        check_restored(pane, 0)
        screen = main_screen(pane)
        at = [screen.find(text) for text in ("out 1", "err 2", "out 3", "prints: done")]
        assert -1 not in at and at == sorted(at), \
            f"the lines are not on the main screen in order ({at}):\n{screen}"
    finally:
        pane.close()


def run_flood_of_lines(prints):
    """More lines than are held while the picture is shown: the first megabyte of them appears
    after it, then one line saying how many were left out; together they are all the lines."""
    lines = 200000
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
    process = launch.start(prints, terminal=slave, VGAFX_DISPLAY="terminal",
                           TERM="xterm-256color", VGAFX_TERMINAL="blocks", PRINTS_LINES=lines)
    os.close(slave)
    received = b""
    try:
        deadline = time.monotonic() + 20
        typed = False
        while time.monotonic() < deadline:
            if not typed and received.count(b"\x1b[?1049h") and len(received) > 10000:
                time.sleep(1)  # the lines are printed meanwhile
                os.write(master, b"q")
                typed = True
            if select.select([master], [], [], 0.1)[0]:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                received += chunk
        assert process.wait(timeout=5) == 0, f"exit status {process.returncode}"
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(master)
    after = received[received.rfind(b"\x1b[?1049l") + 8:].decode(errors="replace")
    after = after.replace("\r\n", "\n")
    shown = [l for l in after.split("\n") if l.startswith(("out ", "err "))]
    said = re.search(r"vgafx: (\d+) more lines \((\d+) bytes\) written while the picture was "
                     r"shown are left out", after)
    assert said, f"no line says what was left out; after the picture: {after[-500:]!r}"
    assert shown[:2] == ["out 1", "err 2"], f"the held lines begin {shown[:2]}"
    assert len("\n".join(shown)) <= 1 << 20, f"{len(shown)} lines shown, more than a megabyte"
    assert len(shown) + int(said.group(1)) == lines, \
        f"{len(shown)} lines shown and {said.group(1)} left out, of {lines}"


def run_ctrl_s(pixshow):
    """Flow control would stop the output and with it the whole program; Ctrl+S is a key."""
    pane = Pane(pixshow, None, {"VGAFX_DISPLAY": "terminal", "COLORTERM": "truecolor"})
    try:
        pane.wait_for_picture()
        pane.tmux("send-keys", "-t", "t", "C-s")
        time.sleep(0.5)
        pane.tmux("send-keys", "-t", "t", "q")
        check_restored(pane, 0)
        pane.tmux("send-keys", "-t", "t", "C-q")  # for the shell, had output stayed stopped
    finally:
        pane.close()


def run_setsid(pixshow):
    """setsid gives the program a session of its own: the pane's terminal is its standard input
    and output but not its controlling terminal."""
    folder = harness.temp_folder("setsid")
    wrapper = os.path.join(folder, "in_own_session.sh")
    with open(wrapper, "w") as f:
        f.write(f"#!/bin/sh\nexec setsid {shlex.quote(pixshow)}\n")
    os.chmod(wrapper, 0o755)
    pane = Pane(wrapper, None, {"VGAFX_DISPLAY": "terminal"})
    try:
        pane.wait_for_picture()
        pane.tmux("send-keys", "-t", "t", "q")
        check_restored(pane, 0)
    finally:
        pane.close()
        shutil.rmtree(folder, ignore_errors=True)


def run_plain_locale(pixshow, reference):
    """LANG=C: the picture as spaces in background colours, one pixel row per cell, and one line
    saying so."""
    settings = {"VGAFX_DISPLAY": "terminal", "LANG": "C", "COLORTERM": "truecolor",
                "VGAFX_SPEED": 4}
    pane = Pane(pixshow, reference, settings)
    try:
        assert harness.wait_for(lambda: pane.flags() == (True, False), 5), "no picture shown"
        harness.retry(lambda: pane.shown_passes(), 10)
        shown = pane.capture(False)
        assert UPPER_HALF not in shown and "\u00e2" not in shown, \
            "characters the locale cannot show were written:\n" + shown
        assert set(shown) <= {" ", "\n"}, "the picture is not made of spaces:\n" + shown
        pane.tmux("send-keys", "-t", "t", "q")
        check_restored(pane, 0)
        screen = main_screen(pane)
        assert screen.count("is not UTF-8") == 1, \
            "not said once that the picture has one pixel row per cell:\n" + screen
    finally:
        pane.close()


def queued(fd):
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]


def run_stalled_terminal(pixshow, way_out):
    """The program's terminal is a pty whose other side stops reading once the picture is up."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 60, 200, 0, 0))
    before = termios.tcgetattr(slave)

    process = launch.start(pixshow, terminal=slave, VGAFX_DISPLAY="terminal",
                           TERM="xterm-256color", COLORTERM="truecolor")
    received = b""
    try:
        deadline = time.monotonic() + 5
        while b"\x1b[?1049h" not in received and time.monotonic() < deadline:
            if select.select([master], [], [], 0.1)[0]:
                received += os.read(master, 65536)
        assert b"\x1b[?1049h" in received, "the picture never started"
        # Nobody reads now: wait until the terminal holds all it can take.
        last, still_since = -1, time.monotonic()
        while time.monotonic() - still_since < 0.5:
            assert time.monotonic() < deadline + 10, "output never stalled"
            now = queued(master)
            if now != last:
                last, still_since = now, time.monotonic()
            time.sleep(0.05)
        assert process.poll() is None, "the program ended by itself"
        if way_out == "key":
            os.write(master, b"q")
            expected = 0
        else:
            process.send_signal(way_out)
            expected = -way_out
        try:
            status = process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end while its output was stalled")
        assert status == expected, f"exit status {status}, expected {expected}"
        # Everything the program wrote: the main screen must be its last word.
        while select.select([master], [], [], 0.2)[0]:
            try:
                chunk = os.read(master, 65536)
            except OSError as e:
                if e.errno == errno.EIO:
                    break
                raise
            if not chunk:
                break
            received += chunk
        tail = received[received.rfind(b"\x1b[?1049h"):]
        assert b"\x1b[?1049l" in tail and b"\x1b[?25h" in tail, \
            "the main screen and the cursor were not given back"
        assert termios.tcgetattr(slave) == before, "the terminal's mode was not restored"
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(master)
        os.close(slave)


def how_it_ends(pixshow, sig, on_terminal):
    """(ended by a signal, which, core dumped) for the demo sent `sig` while it draws, with core
    dumps allowed, on a pty with the terminal display or headless."""
    folder = harness.temp_folder("core")
    master = slave = None
    if on_terminal:
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
        streams = {"terminal": slave}
    else:
        streams = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}

    def allow_core_dumps():
        resource.setrlimit(resource.RLIMIT_CORE,
                           (resource.RLIM_INFINITY, resource.RLIM_INFINITY))

    process = launch.start(pixshow, cwd=folder, prepare=allow_core_dumps, text=False, **streams,
                           VGAFX_DISPLAY="terminal" if on_terminal else "none",
                           TERM="xterm-256color", VGAFX_TERMINAL="blocks")
    received = b""
    try:
        deadline = time.monotonic() + 5
        while on_terminal and b"\x1b[?1049h" not in received and time.monotonic() < deadline:
            if select.select([master], [], [], 0.1)[0]:
                received += os.read(master, 65536)
        time.sleep(0.3)
        os.kill(process.pid, sig)
        _, status = os.waitpid(process.pid, 0)
        process.returncode = 0  # reaped here; keeps Popen from waiting again
        while on_terminal and select.select([master], [], [], 0.2)[0]:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            received += chunk
        if on_terminal:
            tail = received[received.rfind(b"\x1b[?1049h"):]
            assert b"\x1b[?1049l" in tail, "the main screen was not given back"
        return (os.WIFSIGNALED(status), os.WTERMSIG(status) if os.WIFSIGNALED(status) else None,
                os.WCOREDUMP(status))
    finally:
        if process.stdin:
            process.stdin.close()
        for fd in (master, slave):
            if fd is not None:
                os.close(fd)
        shutil.rmtree(folder, ignore_errors=True)  # now, not at exit: core files are large


def run_core_dump(pixshow):
    headless = how_it_ends(pixshow, signal.SIGQUIT, False)
    drawing = how_it_ends(pixshow, signal.SIGQUIT, True)
    assert drawing == headless, \
        f"(signalled, signal, core dumped) is {drawing} on the terminal, {headless} headless"


def main():
    harness.need_tools("tmux", "stty", "setsid")
    pixshow, ends_badly, prints = sys.argv[1], sys.argv[2], sys.argv[3]
    reference = harness.Reference(pixshow)
    not_a_folder = os.path.join(harness.temp_folder("tmpdir"), "a file")
    with open(not_a_folder, "w"):
        pass
    cases = [
        ("abort() while drawing", lambda: run_ends_badly(ends_badly, "abort")),
        ("an uncaught exception while drawing", lambda: run_ends_badly(ends_badly, "throw")),
        ("messages while drawing, ended by a key", lambda: run_held_message(pixshow, "key")),
        ("messages while drawing, ended by SIGTERM",
         lambda: run_held_message(pixshow, signal.SIGTERM)),
        ("lines printed while drawing", lambda: run_printed_lines(prints, None)),
        ("lines printed while drawing, TMPDIR missing",
         lambda: run_printed_lines(prints, "/nonexistent-vgafx-folder")),
        ("lines printed while drawing, TMPDIR not a folder",
         lambda: run_printed_lines(prints, not_a_folder)),
        ("more lines printed while drawing than are held", lambda: run_flood_of_lines(prints)),
        ("Ctrl+S, then a key", lambda: run_ctrl_s(pixshow)),
        ("started under setsid", lambda: run_setsid(pixshow)),
        ("LANG=C", lambda: run_plain_locale(pixshow, reference)),
        ("SIGQUIT with core dumps allowed", lambda: run_core_dump(pixshow)),
        ("stalled terminal, a key", lambda: run_stalled_terminal(pixshow, "key")),
        ("stalled terminal, SIGTERM", lambda: run_stalled_terminal(pixshow, signal.SIGTERM)),
        ("stalled terminal, SIGHUP", lambda: run_stalled_terminal(pixshow, signal.SIGHUP)),
    ]
    return harness.run_cases(cases)


if __name__ == "__main__":
    sys.exit(main())
