"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe (Python's standard
library only), a static file server on 127.0.0.1, and an RGB(A) PNG reader for the screenshots."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Server:
    """Serves `folder` over HTTP on 127.0.0.1, on a port of its own, as a plain static host does:
    with `headers` added to every answer (a Content-Security-Policy, say) and the files named in
    `slow` spread over that many seconds, as over a slow link."""

    def __init__(self, folder, headers=None, slow=None):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.extra_headers = dict(headers or {})
        self.httpd.slow = dict(slow or {})
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        for name, value in self.server.extra_headers.items():
            self.send_header(name, value)
        super().end_headers()

    def copyfile(self, source, outputfile):
        """Sends a slow file in twenty parts over its seconds, after the headers, as a slow link
        brings it: the page sees its length first and the bytes arriving."""
        delay = self.server.slow.get(self.path.split("?")[0].lstrip("/"))
        if not delay:
            return super().copyfile(source, outputfile)
        data = source.read()
        step = len(data) // 20 + 1
        for at in range(0, len(data), step):
            time.sleep(delay / 20)
            outputfile.write(data[at:at + step])
            outputfile.flush()


class ProtocolError(Exception):
    pass


class Browser:
    """Headless Chromium with one page, driven over the pipe: commands are JSON messages ended
    by a NUL byte on fd 3, answers and events come back the same way on fd 4."""

    def __init__(self, chromium, width=800, height=600, scale=1, downloads=None,
                 real_scale=None, mobile=False, touch=False):
        """`scale` is the device pixel ratio emulated over DevTools; `real_scale` starts the
        browser with that ratio instead (--force-device-scale-factor), as a screen of that
        density runs it; `mobile` and `touch` emulate a phone's or tablet's browser."""
        self.profile = tempfile.mkdtemp(prefix="vgafx-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def wire_pipes():
            # Copies first, so that neither dup2 overwrites the other's source.
            a, b = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        args = [chromium, "--headless", "--remote-debugging-pipe", "--no-first-run",
                "--no-default-browser-check", "--disable-extensions", "--mute-audio",
                "--force-color-profile=srgb", "--hide-scrollbars", "--disable-dev-shm-usage",
                f"--user-data-dir={self.profile}", f"--window-size={width},{height}"]
        if real_scale:
            args.append(f"--force-device-scale-factor={real_scale}")
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to start its sandbox as root
        self.process = subprocess.Popen(args, preexec_fn=wire_pipes, close_fds=False,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._answers = {}
        self.events = []
        self._lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

        self.target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=self.target,
                                 flatten=True)["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        if not real_scale:
            self.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                      deviceScaleFactor=scale, mobile=mobile)
        if touch:
            self.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            self.page("Emulation.setEmitTouchEventsForMouse", enabled=True,
                      configuration="mobile" if mobile else "desktop")
        if downloads:
            self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads,
                      eventsEnabled=True)

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            with self._lock:
                for raw in messages:
                    message = json.loads(raw)
                    if "id" in message:
                        self._answers[message["id"]] = message
                    else:
                        self.events.append(message)
                self._lock.notify_all()
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def call(self, method, session=None, timeout=30, **params):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or getattr(self, "_closed", False):
                    raise ProtocolError(f"no answer to {method}")
                self._lock.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise ProtocolError(f"{method}: {answer['error']}")
        return answer.get("result", {})

    def page(self, method, **params):
        return self.call(method, session=self.session, **params)

    def evaluate(self, expression, timeout=30):
        result = self.call("Runtime.evaluate", session=self.session, timeout=timeout,
                           expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        self.page("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'", 20)

    def wait_for(self, expression, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise AssertionError(f"not true within {timeout} s: {expression}")

    def key(self, key, code, key_code, text=None, modifiers=0):
        """Presses and releases a key; with `text` the press also types it, as a real key does
        (which is what activates a focused button). `modifiers` held: 1 Alt, 2 Ctrl, 4 Meta,
        8 Shift, added."""
        press = {"type": "keyDown", "text": text} if text else {"type": "rawKeyDown"}
        for event in (press, {"type": "keyUp"}):
            self.page("Input.dispatchKeyEvent", key=key, code=code, modifiers=modifiers,
                      windowsVirtualKeyCode=key_code, **event)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def bring_to_front(self, target=None):
        """Shows the page (or another tab, `target`), which hides the rest."""
        self.call("Target.activateTarget", targetId=target or self.target)

    def tap(self, x, y):
        self.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.page("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.page("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def screenshot(self):
        """The page as it shows, in device pixels, as PNG bytes (harness.read_rgb_png reads them)."""
        return base64.b64decode(self.page("Page.captureScreenshot", format="png")["data"])

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except ProtocolError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        shutil.rmtree(self.profile, ignore_errors=True)
