#!/usr/bin/env python3
"""The terminal display's question to the terminal, against a fake terminal on a pseudo-terminal
that answers as kitty, as a sixel terminal, as neither, or never: the choice named on standard
error, what is drawn, keys typed while the answers are awaited, and VGAFX_TERMINAL.

usage: terminal_detection_test.py PIXSHOW"""

import fcntl
import os
import re
import resource
import select
import signal
import struct
import subprocess
import sys
import termios
import time

import launch

ROWS, COLUMNS, WIDTH, HEIGHT = 30, 100, 1000, 600  # cells of 10 x 20 pixels

ANSWERS = {
    "kitty": b"\x1b_Gi=31;OK\x1b\\\x1b[4;600;1000t\x1b[6;20;10t\x1b[?62;c",
    "sixel": b"\x1b[?1;0;1024S\x1b[?63;1;2;4;6;9;15;22c",
    "neither": b"\x1b[?62;1;6c",
    "never": b"",
}
QUERY_END = b"\x1b[c"
KITTY_IMAGE = b"\x1b_Ga=T,"
SIXEL_IMAGE = b"\x1bP0;1;0q"
HALF_BLOCK = "\u2580".encode()


class FakeTerminal:
    """pixshow on a pseudo-terminal whose other end this test reads and answers."""

    def __init__(self, pixshow, answer, prefix=b"", delay=0.0, size=(ROWS, COLUMNS, WIDTH, HEIGHT),
                 plan=None, **settings):
        """`plan`, in place of `answer`, `prefix` and `delay`: (seconds after the queries, bytes)
        written in that order, to send the answers in parts and keys between them."""
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", *size))
        self.mode_before = termios.tcgetattr(self.slave)
        self.started = time.monotonic()
        no_core = lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        self.proc = launch.start(pixshow, terminal=self.slave, stderr=subprocess.PIPE, text=False,
                                 prepare=no_core, **{"VGAFX_DISPLAY": "terminal", "TERM": "xterm-256color",
                                    **settings})
        self.output = b""
        self.plan = list(plan) if plan is not None else \
            [(delay, prefix + ANSWERS.get(answer, answer))]
        self.answered = False
        self.asked_at = None

    def pump(self, seconds, until=None):
        """Reads what pixshow writes for up to `seconds`, writing the plan's answers when they
        are due; stops early when `until` appears in the output."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if until is not None and until in self.output:
                return True
            while (self.plan and self.asked_at is not None and
                   time.monotonic() >= self.asked_at + self.plan[0][0]):
                os.write(self.master, self.plan.pop(0)[1])
                self.answered = not self.plan
            ready, _, _ = select.select([self.master], [], [], 0.02)
            if not ready:
                if self.proc.poll() is not None:
                    break
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                break
            if not data:
                break
            self.output += data
            if self.asked_at is None and QUERY_END in self.output:
                self.asked_at = time.monotonic()
        return until is not None and until in self.output

    def type(self, keys):
        os.write(self.master, keys)

    def finish(self, timeout=10, keep_input=False):
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None and time.monotonic() < deadline:
            self.pump(0.2)
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("pixshow did not end")
        self.pump(0.2)
        while self.plan and self.asked_at is not None:  # answers come even after the end
            time.sleep(max(0.0, self.asked_at + self.plan[0][0] - time.monotonic()))
            os.write(self.master, self.plan.pop(0)[1])
        if not keep_input:
            os.close(self.master)
            os.close(self.slave)
        return self.proc.stderr.read().decode()

    def left_for_shell(self):
        """After finish(keep_input=True): what the program left in the terminal's input, as the
        shell reads it next (the test holds the terminal open, so nothing is lost meanwhile)."""
        mode = termios.tcgetattr(self.slave)
        mode[3] &= ~(termios.ICANON | termios.ECHO)
        mode[6][termios.VMIN], mode[6][termios.VTIME] = 0, 0
        termios.tcsetattr(self.slave, termios.TCSANOW, mode)
        left = b""
        while select.select([self.slave], [], [], 0.1)[0]:
            chunk = os.read(self.slave, 4096)
            if not chunk:
                break
            left += chunk
        os.close(self.master)
        os.close(self.slave)
        return left


def choice_line(stderr):
    lines = [l for l in stderr.splitlines() if l.startswith("vgafx: terminal display: ")]
    assert len(lines) == 1, f"expected the choice named once, got {stderr!r}"
    return lines[0]


def test_each_kind_of_terminal(pixshow):
    expected = {
        "kitty": ("kitty graphics", KITTY_IMAGE),
        "sixel": ("sixel", SIXEL_IMAGE),
        "neither": ("half blocks", HALF_BLOCK),
        "never": ("half blocks", HALF_BLOCK),
    }
    for answer, (name, drawing) in expected.items():
        t = FakeTerminal(pixshow, answer)
        assert t.pump(5, until=drawing), \
            f"{answer}: no {drawing!r} drawn within 5 s; output began {t.output[:200]!r}"
        drawn_after = time.monotonic() - t.started
        t.type(b"q")
        stderr = t.finish()
        line = choice_line(stderr)
        assert name in line, f"{answer}: chose {line!r}"
        assert t.proc.returncode == 0, f"{answer}: exit status {t.proc.returncode}"
        assert t.output.count(QUERY_END) == 1, f"{answer}: the queries went out more than once"
        if answer == "never":
            assert drawn_after < 1.0, f"a silent terminal held the start for {drawn_after:.2f} s"
        tail = t.output[t.output.rfind(drawing):]
        assert b"\x1b[?1049l" in tail, f"{answer}: the main screen is not back at the end"
        if answer == "kitty":
            reset = b"\x1b\\\x1b_Gq=2,m=0;\x1b\\\x1b_Ga=d,d=A,q=2\x1b\\"
            assert reset in tail and tail.find(reset) < tail.find(b"\x1b[?1049l"), \
                "kitty: no command left open and the image deleted before the main screen is back"
        print(f"ok: {answer}: {line} (drawn after {drawn_after:.2f} s)")


def test_keys_typed_while_asking_are_kept(pixshow):
    """A key typed before the terminal's answer arrives (or with no answer at all) is a key: the
    demo ends on it without any other key."""
    for answer in ("kitty", "sixel", "never"):
        t = FakeTerminal(pixshow, answer, prefix=b"x")
        if answer == "never":
            t.pump(0.1, until=QUERY_END)
            t.type(b"x")
        stderr = t.finish(timeout=5)
        assert t.proc.returncode == 0, f"{answer}: exit status {t.proc.returncode}"
        choice_line(stderr)
        print(f"ok: a key typed while asking a terminal that answers {answer} ended the demo")


def test_late_answers_are_no_key(pixshow):
    """A terminal that answers after the half second (a slow link): the half blocks are drawn,
    and the late answers are taken, not counted as a key, so the demo runs on until one."""
    t = FakeTerminal(pixshow, "sixel", delay=1.2)
    assert t.pump(3, until=HALF_BLOCK), "nothing drawn"
    t.pump(2.5)
    assert t.answered, "the fake terminal did not answer"
    assert t.proc.poll() is None, "the late answers ended the demo as if they were a key"
    t.type(b"q")
    line = choice_line(t.finish())
    assert "did not answer within half a second" in line, line
    assert t.proc.returncode == 0
    print("ok: answers that come late are taken, and a key after them ends the demo")


def test_replies_cut_by_a_deadline(pixshow):
    """Replies cut in two by the half-second wait, or by the end of the five seconds late replies
    are taken in: what came of a reply is held until the rest comes, so it is no key, and none of
    it is left for the shell; the key that ends the demo is."""
    head, rest = b"\x1b_Gi=31;", b"OK\x1b\\\x1b[6;20;10t\x1b[?62;c"
    for name, cut, after in (("the half second", 0.4, 0.7), ("the five seconds", 5.35, 5.8)):
        t = FakeTerminal(pixshow, None, plan=[(cut, head), (after, rest)])
        t.pump(after + 1.5)
        assert t.proc.poll() is None, f"cut by {name}: the reply ended the demo as a key"
        assert t.answered, "the fake terminal did not answer"
        t.type(b"q")
        t.finish(keep_input=True)
        assert t.proc.returncode == 0, f"cut by {name}: exit status {t.proc.returncode}"
        left = t.left_for_shell()
        assert left == b"q", f"cut by {name}: {left!r} left for the shell, not the key alone"
        print(f"ok: a reply cut by {name} is no key, and only the key is left for the shell")


def test_replies_due_when_the_program_ends(pixshow):
    """The program ends before a slow terminal's replies arrive: they are taken before the
    terminal is given back, so the shell does not get them as typed text; a key typed while
    they were awaited is left for the shell."""
    sixel = ANSWERS["sixel"]
    cases = [
        ("VGAFX_KEY_AFTER=1", [(0.9, sixel)], {"VGAFX_KEY_AFTER": 1}, b""),
        ("a key at 0.6 s", [(0.6, b"x"), (0.9, sixel)], {}, b"x"),
    ]
    for name, plan, settings, expected in cases:
        t = FakeTerminal(pixshow, None, plan=plan, **settings)
        t.finish(timeout=5, keep_input=True)
        assert t.proc.returncode == 0, f"{name}: exit status {t.proc.returncode}"
        left = t.left_for_shell()
        assert left == expected, f"{name}: {left!r} left for the shell, expected {expected!r}"
        print(f"ok: {name}, replies at 0.9 s: {expected!r} left for the shell")


def test_signals_while_asking(pixshow):
    """A signal that ends the program while the answers are awaited (a terminal that never
    answers keeps it waiting half a second): the program ends by that signal, and the terminal's
    mode is as it was, echo and line editing on."""
    for sig in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGSEGV, signal.SIGPWR,
                signal.SIGRTMIN + 1, signal.SIGINT):
        t = FakeTerminal(pixshow, "never")
        assert t.pump(2, until=QUERY_END), "the terminal was not asked"
        time.sleep(0.15)
        t.proc.send_signal(sig)
        status = t.proc.wait(timeout=5)
        mode = termios.tcgetattr(t.slave)
        stderr = t.finish(keep_input=True)
        t.left_for_shell()
        # A sanitizer's own fault handler, called after the mode is back, ends with status 1.
        by_sanitizer = sig == signal.SIGSEGV and status == 1 and "Sanitizer" in stderr
        assert status == -sig or by_sanitizer, f"signal {sig}: exit status {status}"
        assert mode == t.mode_before, \
            f"signal {sig}: the terminal's mode is not restored (local flags {mode[3]:#x}, " \
            f"were {t.mode_before[3]:#x})"
    print("ok: signals while the terminal is asked end the program with its mode restored")


def test_largest_sixel_image(pixshow):
    """A sixel terminal's text area of 1920 x 1183 pixels: the picture fits inside the largest
    image the terminal says it shows, and inside 1000 x 1000 (xterm's default) when it does not
    say; with whole rows, so 800 x 600 or 1333 x 1000."""
    sixel = ANSWERS["sixel"]
    cases = [
        ("no limit told", sixel, (800, 600)),
        ("1000 x 1000", b"\x1b[?2;0;1000;1000S" + sixel, (800, 600)),
        ("4096 x 4096", b"\x1b[?2;0;4096;4096S" + sixel, (1333, 1000)),
        ("700 x 500", b"\x1b[?2;0;700;500S" + sixel, (533, 400)),
    ]
    for name, answer, (width, height) in cases:
        t = FakeTerminal(pixshow, answer, size=(92, 320, 1920, 1196))
        assert t.pump(5, until=SIXEL_IMAGE), f"{name}: no sixel drawn"
        t.pump(0.5)
        t.type(b"q")
        t.finish()
        sizes = [tuple(int(v) for v in m.split(b";")[2:4])
                 for m in re.findall(rb'\x1bP0;1;0q"(1;1;\d+;\d+)', t.output)]
        assert sizes, f"{name}: no sixel image with its size"
        assert sizes[0][0] == width and height <= sizes[0][1] < height + 13, \
            f"{name}: the whole picture drawn as {sizes[0]}, expected {width} x {height}"
        too_large = [size for size in sizes if size[0] > width or size[1] >= height + 13]
        assert not too_large, f"{name}: images larger than the picture: {too_large[:3]}"
        print(f"ok: sixel, {name}: the picture is {width} x {height}")


def test_sizes_past_any_screen(pixshow):
    """Sizes a terminal reports are bounded: cells or a text area past any real screen give half
    blocks or the largest picture that fits, never an abort or frames that take seconds; an 8K
    screen keeps its full picture. Each run must draw within 5 s and end on a key at once."""
    kitty = ANSWERS["kitty"].replace(b"\x1b[4;600;1000t\x1b[6;20;10t", b"")
    sixel = ANSWERS["sixel"]
    cases = [
        # what, (rows, columns, pixels across, down), answer, what must be drawn
        ("cells of 999999 x 999999 pixels in a reply, kitty", (30, 100, 0, 0),
         kitty.replace(b"\x1b[?62;c", b"\x1b[6;999999;999999t\x1b[?62;c"), HALF_BLOCK),
        ("cells of 999999 x 999999 pixels in a reply, sixel", (30, 100, 0, 0),
         b"\x1b[6;999999;999999t" + sixel, HALF_BLOCK),
        ("a cell of 65535 x 65535 pixels from the kernel", (1, 1, 65535, 65535), kitty,
         HALF_BLOCK),
        ("65535 x 65535 cells of one pixel", (65535, 65535, 65535, 65535), kitty, KITTY_IMAGE),
        ("65535 x 65535 cells, half blocks", (65535, 65535, 0, 0), ANSWERS["neither"],
         HALF_BLOCK),
        ("an 8K screen in kitty", (270, 960, 7680, 4320), kitty, b"s=5600,v=4200"),
        ("an 8K screen in sixel", (270, 960, 7680, 4320), b"\x1b[?2;0;8000;8000S" + sixel,
         b'"1;1;5600;42'),
    ]
    for name, size, answer, drawing in cases:
        t = FakeTerminal(pixshow, answer, size=size, COLORTERM="truecolor")
        try:
            assert t.pump(5, until=drawing), \
                f"{name}: {drawing!r} not drawn within 5 s; status {t.proc.poll()}, output " \
                f"began {t.output[:300]!r}"
            t.type(b"q")
            ended = time.monotonic()
            stderr = t.finish(timeout=10)
            took = time.monotonic() - ended
        except AssertionError:
            t.proc.kill()
            raise
        assert t.proc.returncode == 0, f"{name}: exit status {t.proc.returncode}: {stderr!r}"
        assert took < 3, f"{name}: a key took {took:.1f} s to end the program"
        print(f"ok: {name}: {choice_line(stderr)}")


def test_forcing(pixshow):
    cases = [
        # (answer, VGAFX_TERMINAL, expected choice, refusal expected, queries expected)
        ("kitty", "sixel", "kitty graphics", True, True),
        ("sixel", "kitty", "sixel", True, True),
        ("neither", "sixel", "half blocks", True, True),
        ("kitty", "blocks", "half blocks", False, False),
        ("kitty", "sideways", "kitty graphics", False, True),
    ]
    for answer, forced, name, refused, asked in cases:
        t = FakeTerminal(pixshow, answer, VGAFX_TERMINAL=forced)
        t.pump(3, until=HALF_BLOCK if "half" in name else
               (KITTY_IMAGE if "kitty" in name else SIXEL_IMAGE))
        t.type(b"q")
        stderr = t.finish()
        line = choice_line(stderr)
        assert name in line, f"{answer} forced {forced}: chose {line!r}"
        said = f'VGAFX_TERMINAL="{forced}" cannot be honoured' in stderr
        assert said == refused, f"{answer} forced {forced}: {stderr!r}"
        assert (QUERY_END in t.output) == asked, f"{answer} forced {forced}: queries {asked}?"
        if forced == "sideways":
            assert 'VGAFX_TERMINAL="sideways" is not' in stderr, stderr
        print(f"ok: {answer} with VGAFX_TERMINAL={forced}: {line}")
    # Inside tmux nothing is asked unless a choice is forced.
    t = FakeTerminal(pixshow, "kitty", TMUX="/tmp/tmux-0/default,1,0")
    t.pump(3, until=HALF_BLOCK)
    t.type(b"q")
    line = choice_line(t.finish())
    assert "half blocks" in line and "tmux" in line, line
    assert QUERY_END not in t.output, "asked the terminal inside tmux"
    t = FakeTerminal(pixshow, "kitty", TMUX="/tmp/tmux-0/default,1,0", VGAFX_TERMINAL="kitty")
    t.pump(3, until=KITTY_IMAGE)
    t.type(b"q")
    line = choice_line(t.finish())
    assert "kitty" in line, line
    print("ok: inside tmux, half blocks unless forced")


def main():
    pixshow = sys.argv[1]
    test_each_kind_of_terminal(pixshow)
    test_keys_typed_while_asking_are_kept(pixshow)
    test_late_answers_are_no_key(pixshow)
    test_replies_cut_by_a_deadline(pixshow)
    test_replies_due_when_the_program_ends(pixshow)
    test_signals_while_asking(pixshow)
    test_largest_sixel_image(pixshow)
    test_sizes_past_any_screen(pixshow)
    test_forcing(pixshow)


if __name__ == "__main__":
    main()
