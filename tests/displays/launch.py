"""Starts a program under test the way every Python test does: the tester's environment without
its VGAFX_ settings, display servers or tmux session, plus the test's own settings; chosen
standard streams, or a pseudo-terminal as its controlling terminal; no shell in between, so
paths with spaces in them pass as they are."""

import fcntl
import os
import subprocess
import termios

# What the tester's own session says about where programs show and what they are inside of: a
# test names the ones it wants.
_LEFT_OUT = ("DISPLAY", "WAYLAND_DISPLAY", "TMUX", "TMUX_PANE")

# A stream not named: a pipe, or the terminal when there is one.
_UNNAMED = object()


def environment(**settings):
    """The environment a program under test sees: the tester's, without any VGAFX_ setting,
    display server or tmux session, plus `settings` (values as text)."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("VGAFX_") and k not in _LEFT_OUT}
    env.update({k: str(v) for k, v in settings.items()})
    return env


def run(program, *args, stdin=subprocess.DEVNULL, cwd=None, timeout=30, check=False,
        **settings):
    """Runs `program` with `args` and `settings` to its end, standard input from `stdin`
    (nothing by default) and its output captured as text: a CompletedProcess. Raises
    TimeoutExpired, with the program killed, when it takes longer than `timeout` seconds, and
    CalledProcessError with `check` when it exits with another status than 0."""
    return subprocess.run([program, *args], env=environment(**settings), cwd=cwd, stdin=stdin,
                          capture_output=True, text=True, timeout=timeout, check=check)


def start(program, *args, stdin=_UNNAMED, stdout=_UNNAMED, stderr=_UNNAMED, text=True, cwd=None,
          terminal=None, prepare=None, **settings):
    """Starts `program` with `args` and `settings` and returns its Popen while it runs. Each
    stream takes what Popen takes (None: the test's own); one not named is a pipe. With
    `terminal`, a pseudo-terminal's file descriptor, the program runs in a session of its own
    with that terminal as its controlling terminal, and a stream not named is that terminal.
    `prepare` runs in the child before the program starts."""
    unnamed = subprocess.PIPE if terminal is None else terminal
    stdin, stdout, stderr = (unnamed if s is _UNNAMED else s for s in (stdin, stdout, stderr))
    session = None
    if terminal is not None:

        def session():
            os.setsid()
            fcntl.ioctl(terminal, termios.TIOCSCTTY, 0)
            if prepare:
                prepare()

    return subprocess.Popen([program, *args], env=environment(**settings), cwd=cwd, stdin=stdin,
                            stdout=stdout, stderr=stderr, text=text,
                            preexec_fn=session or prepare)
