#!/usr/bin/env python3
"""The window display when its display server fails: goes away while the window is being set
up, accepts the connection and never answers, or reports an error because another client
destroyed the window. Every run must end as a user expects: exit status 0, the banner, one line
on standard error, no crash and no hang.

usage: window_faults_test.py PIXSHOW"""

import random
import signal
import socket
import subprocess
import sys
import time

import harness
import launch
from window_test import BANNER_TIMEOUT, Session, ends_with_banner, run_tests, still_running


def end_of(proc, within):
    """(status, stdout, stderr) once the program ends by itself within `within` s; if it goes on
    (headless after its window failed), it must end once its standard input is at its end."""
    try:
        out, err = proc.communicate(timeout=within)
    except subprocess.TimeoutExpired:
        try:
            proc.stdin.close()
            proc.wait(timeout=BANNER_TIMEOUT)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            return "hang", "", ""
        out, err = proc.stdout.read(), proc.stderr.read()
    return proc.returncode, out, err


def test_server_lost_while_window_opens(s):
    # The window is set up in the time before it is mapped: spread the moments the server goes
    # away over that stretch, as measured here, killing and stopping the server in turn.
    server, display = s.new_server()
    started = time.monotonic()
    proc = launch.start(s.pixshow, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                        DISPLAY=display, VGAFX_DISPLAY="window")
    search = ["xdotool", "search", "--onlyvisible", "--name", "^PIXSHOW$"]
    found = harness.wait_for(lambda: s.x(*search, check=False, display=display).strip(), 10,
                             step=0.005)
    mapped = time.monotonic() - started
    proc.kill()
    proc.wait()
    assert found, "the window did not appear"
    server.kill()
    server.wait()
    rng = random.Random(1)
    outcomes = {}
    for attempt in range(40):
        server, display = s.new_server()
        proc = launch.start(s.pixshow, cwd=s.folder, DISPLAY=display, VGAFX_DISPLAY="window")
        time.sleep(rng.uniform(0.2, 1.1) * mapped)
        server.send_signal(signal.SIGKILL if attempt % 2 else signal.SIGTERM)
        server.wait()
        status, out, err = end_of(proc, within=3)
        # A server that has gone away is no silent one: saying so would send the user looking
        # for the wrong fault.
        ok = (status == 0 and out == harness.BANNER and err.count("\n") == 1 and
              "no answer" not in err)
        key = "ok" if ok else f"status {status}, stdout {out!r}, stderr {err!r}"
        outcomes[key] = outcomes.get(key, 0) + 1
    bad = {k: n for k, n in outcomes.items() if k != "ok"}
    assert not bad, f"window mapped after {mapped:.3f} s here; runs that went wrong: {bad}"


def silent_listener():
    """A TCP listener on a free X display port that accepts and never writes: (socket, DISPLAY)."""
    for number in range(50, 100):
        listener = socket.socket()
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        listener.listen(8)
        return listener, f"127.0.0.1:{number}"
    harness.skip("no free X display port from 6050 to 6099")


def expect_one_line_and_banner(display, settings, complaint):
    try:
        result = launch.run(sys.argv[1], timeout=15, **{"DISPLAY": display, **settings})
    except subprocess.TimeoutExpired:
        raise AssertionError(f"with {settings} the program hung at DISPLAY={display}")
    lines = result.stderr.splitlines()
    assert result.returncode == 0 and result.stdout == harness.BANNER, \
        f"with {settings}: status {result.returncode}, stdout {result.stdout!r}"
    assert len(lines) == 1 and complaint in lines[0] and 'choosing the "none" display' in lines[0], \
        f"with {settings}: stderr {result.stderr!r}"


def test_server_that_never_answers(s):
    listener, address = silent_listener()
    try:
        for settings in ({"VGAFX_DISPLAY": "window"}, {}, {"VGAFX_KEY_AFTER": 3}):
            expect_one_line_and_banner(address, settings,
                                       f'no answer from the display server at DISPLAY="{address}"')
    finally:
        listener.close()
    server, display = s.new_server()
    try:
        server.send_signal(signal.SIGSTOP)
        expect_one_line_and_banner(display, {}, "no answer from the display server")
    finally:
        server.kill()
        server.wait()


def test_server_stopped_while_window_shows(s):
    # The picture may freeze, but the program must reach its end (3 s of passes) and leave.
    server, display = s.new_server()
    try:
        proc, _ = s.launch(display=display, VGAFX_SPEED=10, VGAFX_KEY_AFTER=30)
        server.send_signal(signal.SIGSTOP)
        ends_with_banner(proc, 15, "did not answer while the window closed")
    finally:
        server.kill()
        server.wait()


def test_window_destroyed_by_another_client(s):
    proc, window = s.launch()
    assert still_running(proc, 0.3), "the program ended before its window was destroyed"
    s.x("xdotool", "windowclose", window)
    ends_with_banner(proc, BANNER_TIMEOUT, "reported an error")


def main():
    harness.need_tools("Xvfb", "xdotool", "xwd")
    return run_tests(Session(sys.argv[1:2] + [None]),
                     (test_server_lost_while_window_opens, test_server_that_never_answers,
                      test_server_stopped_while_window_shows,
                      test_window_destroyed_by_another_client))


if __name__ == "__main__":
    sys.exit(main())
