#!/usr/bin/env python3
"""The demo's web page in headless Chromium, served on 127.0.0.1 as a plain static host serves
it, with a strict Content-Security-Policy (no inline script or style), compared with the host
build of the same sources.

usage: page_test.py CASE PAGE_FOLDER HOST_PIXSHOW [PICTURE_FOLDER]

CASE is one of the functions named in CASES below."""

import base64
import os
import shutil
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "displays"))
import devtools  # noqa: E402
import harness  # noqa: E402
import launch  # noqa: E402

RUNNING = "window.vgafxPlayer && vgafxPlayer.phase === 'running' && vgafxPlayer.frames > 0"
ENDED = "window.vgafxPlayer && vgafxPlayer.ended"
# As strict as hosts send: nothing inline, scripts and everything else from the page's own folder.
STRICT_CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"
# Set before each page's own scripts run: what the policy blocked.
RECORD_VIOLATIONS = """window.violations = [];
document.addEventListener('securitypolicyviolation', (event) => {
  window.violations.push(event.violatedDirective + ' ' + event.blockedURI);
});"""


def page_bytes(browser, expression):
    return base64.b64decode(browser.evaluate(f"""(() => {{
        const bytes = {expression};
        let text = '';
        for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
        return btoa(text);
    }})()"""))


def canvas_rgb(browser):
    """The canvas's 320 x 200 pixels as RGB bytes."""
    return page_bytes(browser, """(() => {
        const rgba = document.getElementById('screen').getContext('2d')
                         .getImageData(0, 0, 320, 200).data;
        return rgba.filter((_, i) => i % 4 !== 3);
    })()""")


def segment(browser):
    return page_bytes(browser, "vgafxPlayer.module.HEAPU8.subarray("
                               "vgafxPlayer.module._vgafx_segment_address(), "
                               "vgafxPlayer.module._vgafx_segment_address() + 64000)")


def host_run(pixshow, **settings):
    """Standard output and standard error of the headless host build with `settings`."""
    done = launch.run(pixshow, timeout=60, VGAFX_DISPLAY="none", **settings)
    return done.stdout, done.stderr


def through_palette(indices, palette):
    return b"".join(bytes(palette[i]) for i in indices)


def message_lines(browser):
    return browser.evaluate("Array.from(document.getElementById('messages').children)"
                            ".map((line) => line.textContent)")


def console_text(browser):
    return browser.evaluate("document.getElementById('console').textContent")


VISIBLE_TEXT = """(ident) => {
    const seen = (n) => n.checkVisibility({ checkOpacity: true, checkVisibilityCSS: true });
    const parts = [];
    const walk = (n) => {
        if (n.nodeType === Node.TEXT_NODE) parts.push(n.textContent);
        else if (n.nodeType === Node.ELEMENT_NODE && seen(n)) n.childNodes.forEach(walk);
    };
    walk(document.getElementById(ident));
    return parts.join(' ').replace(/\\s+/g, ' ').trim();
}"""


def visible_text(browser, ident):
    """The text of an element as it shows: none of a part not displayed or fully transparent."""
    return browser.evaluate(f"({VISIBLE_TEXT})('{ident}')")


def centre(browser, ident):
    return browser.evaluate(f"""(() => {{
        const r = document.getElementById('{ident}').getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];
    }})()""")


def no_violations(browser):
    violations = browser.evaluate("window.violations")
    assert violations == [], f"the Content-Security-Policy blocked: {violations}"


class Context:
    def __init__(self, page_folder, pixshow, pictures):
        self.pixshow = pixshow
        self.pictures = pictures
        self.server = devtools.Server(page_folder, {"Content-Security-Policy": STRICT_CSP})
        self.page_folder = page_folder
        self.reference = harness.Reference(pixshow)
        self.chromium = devtools.find_chromium()

    def browser(self, **options):
        browser = devtools.Browser(self.chromium, **options)
        browser.page("Page.addScriptToEvaluateOnNewDocument", source=RECORD_VIOLATIONS)
        return browser

    def url(self, query=""):
        return self.server.url + "pixshow.html" + ("?" + query if query else "")


# --- the cases -------------------------------------------------------------------------------

def same_bytes(ctx):
    """After N passes the page's segment is the host's dump byte for byte, its canvas shows it
    through the host's palette, and its text console holds exactly the host's output."""
    browser = ctx.browser()
    try:
        for passes in (1, 100, 10000):
            expected_output, _ = host_run(ctx.pixshow, VGAFX_KEY_AFTER=passes)
            dump = ctx.reference.screen(passes)
            browser.open(ctx.url(f"VGAFX_KEY_AFTER={passes}"))
            browser.wait_for(ENDED, 60)
            got = segment(browser)
            assert got == dump, (f"{passes} passes: {sum(a != b for a, b in zip(got, dump))} "
                                 "bytes of the segment differ from the host's dump")
            shown = canvas_rgb(browser)
            wanted = through_palette(dump, ctx.reference.palette)
            if shown != wanted:
                bad = sum(shown[i:i + 3] != wanted[i:i + 3] for i in range(0, len(shown), 3))
                raise AssertionError(f"{passes} passes: {bad} canvas pixels are not the host's "
                                     "screen through the host's palette")
            assert console_text(browser) == expected_output, repr(console_text(browser))
            assert browser.evaluate("!document.getElementById('console').hidden")
            assert browser.evaluate("document.getElementById('screen').hidden")
            assert message_lines(browser) == []
            no_violations(browser)
            print(f"{passes} passes: segment, canvas and console text equal the host's")
    finally:
        browser.close()


def console(ctx):
    """The 80 x 25 text console: output printed before and during mode 13h waits behind the
    picture and shows when the mode ends, rows wider than 80 columns wrap, only the last 25 rows
    show, and a last line without a newline is not lost."""
    browser = ctx.browser()
    try:
        browser.open(ctx.server.url + "talking_program.html")
        browser.wait_for(RUNNING, 20)
        assert browser.evaluate("document.getElementById('console').hidden")
        assert browser.evaluate("!document.getElementById('screen').hidden")
        assert console_text(browser) == "before the mode\nprinted in mode 13h\n"
        browser.key("q", "KeyQ", 81)
        browser.wait_for(ENDED, 5)
        rows = (["before the mode", "printed in mode 13h"] + [f"line {i}" for i in range(1, 31)] +
                ["x" * 80, "x" * 20, "after the mode, no newline"])
        shown = console_text(browser)
        assert shown == "".join(row + "\n" for row in rows[-25:]), repr(shown)
        assert browser.evaluate("!document.getElementById('console').hidden")
        print("console rows after the mode:", len(shown.splitlines()))
    finally:
        browser.close()


def live(ctx):
    """While the demo runs, its screens reach the canvas once for each frame the browser paints
    (never more often: the program's 70 Hz refresh stays its clock), the browser keeps painting,
    and the page answers script calls promptly."""
    browser = ctx.browser()
    try:
        browser.open(ctx.url())
        browser.wait_for(RUNNING, 20)
        browser.evaluate("""(() => {
            window.painted = 0;
            const count = () => { ++window.painted; requestAnimationFrame(count); };
            requestAnimationFrame(count);
        })()""")
        start_frames, start_shown = browser.evaluate("[vgafxPlayer.frames, vgafxPlayer.shown]")
        start = time.monotonic()
        slowest = 0.0
        while time.monotonic() - start < 2.0:
            asked = time.monotonic()
            browser.evaluate("1 + 1")
            slowest = max(slowest, time.monotonic() - asked)
            time.sleep(0.02)
        seconds = time.monotonic() - start
        frames, shown, painted = browser.evaluate(
            "[vgafxPlayer.frames, vgafxPlayer.shown, window.painted]")
        frames -= start_frames
        shown -= start_shown
        print(f"{shown / seconds:.1f} screens/s shown by the program, {frames / seconds:.1f} "
              f"drawn, {painted / seconds:.1f} painted, slowest script answer "
              f"{slowest * 1000:.1f} ms")
        assert frames / seconds >= 30, "fewer than 30 frames a second reach the canvas"
        assert painted / seconds >= 30, "the browser paints fewer than 30 frames a second"
        assert frames <= painted + 2, "the canvas is drawn more often than the browser paints"
        assert shown / seconds >= 40, "the program's refresh fell below 40 Hz"
        assert slowest < 0.1, "a script call waited 100 ms or more"
        assert not browser.evaluate("vgafxPlayer.ended")
        if ctx.pictures:  # the page as a visitor sees it, for the README
            with open(os.path.join(ctx.pictures, "pixshow-web.png"), "wb") as f:
                f.write(browser.screenshot())
    finally:
        browser.close()


def refresh_rate(browser, seconds=1.5):
    """Screens a second the program shows (its refresh, which runs while it is not paused)."""
    start, shown = time.monotonic(), browser.evaluate("vgafxPlayer.shown")
    time.sleep(seconds)
    return (browser.evaluate("vgafxPlayer.shown") - shown) / (time.monotonic() - start)


def hidden(ctx):
    """In a background tab the demo slows to the browser's pace for hidden pages instead of
    running at full speed, and it picks up again when the tab is shown."""
    browser = ctx.browser()
    try:
        browser.open(ctx.url())
        browser.wait_for(RUNNING, 20)
        other = browser.call("Target.createTarget", url="about:blank")["targetId"]
        browser.bring_to_front(other)
        browser.wait_for("document.hidden", 5)
        behind = refresh_rate(browser, 3)
        browser.bring_to_front()
        browser.wait_for("!document.hidden", 5)
        front = refresh_rate(browser)
        print(f"{behind:.1f} screens/s in a background tab, {front:.1f} when shown again")
        assert behind <= 5, "the demo runs at full speed in a background tab"
        assert front >= 30, "the demo did not pick up again when its tab was shown"
        assert not browser.evaluate("vgafxPlayer.ended")
    finally:
        browser.close()


# Keys as (key, code, Windows key code, text typed, modifiers): with the focus on the picture,
# those that reach the program as their BIOS word (scan code << 8 | ASCII), and those that never
# do (the browser's, the page's own, focus moves, modifiers and locks alone).
REACHING = [
    (("q", "KeyQ", 81, "q", 0), 0x1071),
    (("Q", "KeyQ", 81, "Q", 8), 0x1051),
    (("7", "Digit7", 55, "7", 0), 0x0837),
    (("Enter", "Enter", 13, "\r", 0), 0x1C0D),
    ((" ", "Space", 32, " ", 0), 0x3920),
    (("Escape", "Escape", 27, None, 0), 0x011B),
    (("Backspace", "Backspace", 8, None, 0), 0x0E08),
    (("ArrowLeft", "ArrowLeft", 37, None, 0), 0x4B00),
    (("ArrowDown", "ArrowDown", 40, None, 0), 0x5000),
    (("F1", "F1", 112, None, 0), 0x3B00),
    (("ü", "BracketLeft", 186, "ü", 0), 0x1A00),
]
NOT_REACHING = [
    ("Shift", "ShiftLeft", 16, None, 8), ("Control", "ControlLeft", 17, None, 2),
    ("Alt", "AltLeft", 18, None, 1), ("Meta", "MetaLeft", 91, None, 4),
    ("CapsLock", "CapsLock", 20, None, 0), ("NumLock", "NumLock", 144, None, 0),
    ("Tab", "Tab", 9, None, 0), ("Tab", "Tab", 9, None, 8),
    ("=", "Equal", 187, None, 2), ("-", "Minus", 189, None, 2), ("f", "KeyF", 70, None, 2),
    ("f", "KeyF", 70, None, 4), ("ArrowLeft", "ArrowLeft", 37, None, 1),
    ("F5", "F5", 116, None, 0), ("ContextMenu", "ContextMenu", 93, None, 0),
]
# Each control with the focus, the keys that work it (and must not reach the program), and what
# shows that they did.
CONTROLS = [
    ("pause", [("Enter", "Enter", 13, "\r")], "vgafxPlayer.paused === true"),
    ("pause", [(" ", "Space", 32, " ")], "vgafxPlayer.paused === false"),
    ("fit", [("ArrowDown", "ArrowDown", 40, None)],
     "location.search.includes('scale=whole')"),
    ("aspect", [("ArrowDown", "ArrowDown", 40, None)],
     "location.search.includes('VGAFX_ASPECT=square')"),
    ("share", [("Enter", "Enter", 13, "\r")], "document.getElementById('hint').textContent"
     ".includes('VGAFX_ASPECT=square')"),
    ("save", [(" ", "Space", 32, " ")], "window.saved === 1"),
    ("fullscreen", [("Enter", "Enter", 13, "\r")], "document.fullscreenElement !== null"),
    ("restart", [("Enter", "Enter", 13, "\r")], "vgafxPlayer.runs === 2"),
]


def key_words(browser):
    return browser.evaluate("vgafxPlayer.keyWords")


def keys(ctx):
    """With the focus on the picture, the keys a program uses reach it as their BIOS words, and
    the browser's shortcuts, Tab, F5, modifiers and locks alone do not; F11 and Escape go in and
    out of full screen and F12 saves, none of them a key; with the focus on each control, Enter,
    Space and the arrows work the control and never reach the program. Then, without scripted
    keys, a key, a click and a tap end the demo with its banner."""
    downloads = tempfile.mkdtemp(prefix="vgafx-downloads-")
    browser = ctx.browser(downloads=downloads)
    try:
        # Scripted passes: the program ignores real keys, so each one stays in the buffer.
        browser.open(ctx.url("VGAFX_KEY_AFTER=1000000000"))
        browser.wait_for(RUNNING, 20)
        browser.evaluate("document.getElementById('stage').focus()")
        for press in NOT_REACHING:
            browser.key(*press)
        assert key_words(browser) == [], f"keys reached the program: {key_words(browser)}"
        for press, word in REACHING:
            browser.key(*press)
            got = key_words(browser)
            assert got == [word], f"{press[0]}: {[hex(w) for w in got]}, not {word:#06x}"
            browser.evaluate("vgafxPlayer.keys.clear()")
        fullscreen = "String(document.fullscreenElement && document.fullscreenElement.id)"
        browser.key("F11", "F11", 122)
        browser.wait_for(f"{fullscreen} === 'player'", 5)
        browser.key("Escape", "Escape", 27)
        browser.wait_for(f"{fullscreen} === 'null'", 5)
        browser.key("F11", "F11", 122)
        browser.wait_for(f"{fullscreen} === 'player'", 5)
        browser.key("F11", "F11", 122)
        browser.wait_for(f"{fullscreen} === 'null'", 5)
        browser.key("F12", "F12", 123)
        browser.key("F12", "F12", 123)
        saved = [os.path.join(downloads, f"pixshow_000{n}.png") for n in (1, 2)]
        harness.wait_for(lambda: all(os.path.exists(p) for p in saved), 10)
        assert all(os.path.exists(p) for p in saved), "F12 saved no numbered pictures"
        assert key_words(browser) == [], "F11, Escape leaving full screen or F12 was a key"

        browser.evaluate("""(() => {
            window.saved = 0;
            document.getElementById('save').addEventListener('click', () => ++window.saved);
        })()""")
        for ident, presses, done in CONTROLS:
            browser.evaluate(f"document.getElementById('{ident}').focus()")
            for key, code, key_code, text in presses:
                browser.key(key, code, key_code, text)
            browser.wait_for(done, 5)
            # (Full screen shows the player alone, without the bar the button is on.)
            assert ident == "fullscreen" or browser.evaluate(
                f"document.activeElement.id === '{ident}'"), f"the focus left {ident}"
            assert key_words(browser) == [], f"a key on {ident} reached the program"
            if ident == "fullscreen":
                browser.key("Escape", "Escape", 27)
                browser.wait_for("document.fullscreenElement === null", 5)
        browser.wait_for(RUNNING, 20)
        assert browser.evaluate("vgafxPlayer.runs") == 2
        print("keys reaching the program:", ", ".join(p[0] for p, _ in REACHING))
        held = {1: "Alt+", 2: "Ctrl+", 4: "Cmd+", 8: "Shift+"}
        print("keys not reaching it:", ", ".join(
            (held[p[4]] if p[4] and p[0] not in ("Shift", "Control", "Alt", "Meta") else "") +
            p[0] for p in NOT_REACHING))
        print("controls worked by their keys:", ", ".join(c[0] for c in CONTROLS))

        # Unscripted: a key with the focus on the picture, a click and a tap anywhere on the
        # black around it end the demo.
        for press in ("key", "click", "tap"):
            browser.open(ctx.url())
            browser.wait_for(RUNNING, 20)
            box = browser.evaluate("(() => { const r = document.getElementById('stage')"
                                   ".getBoundingClientRect(); return [r.x, r.y, r.width, "
                                   "r.height]; })()")
            if press == "key":
                browser.evaluate("document.getElementById('stage').focus()")
                browser.key("q", "KeyQ", 81, "q")
            else:
                getattr(browser, press)(box[0] + 5, box[1] + 5)  # a corner, off the picture
            browser.wait_for(ENDED, 5)
            assert console_text(browser) == harness.BANNER
            assert visible_text(browser, "hint") == "", "the hint stays after the end"
            assert visible_text(browser, "restart") == "Run again"
        print("a key, a click and a tap off the picture end it; Run again is offered")
    finally:
        browser.close()
        shutil.rmtree(downloads, ignore_errors=True)


def loading_key(ctx):
    """Over a slow link the page shows the program's poster and a progress line; a key pressed
    while it loads waits in
    the buffer and the page says so, instead of ending the demo as it starts: Pass it on hands it
    over (the demo ends), Drop it lets the demo run on."""
    # Never from the browser's cache, so that every opening loads slowly.
    server = devtools.Server(ctx.page_folder, {"Content-Security-Policy": STRICT_CSP,
                                               "Cache-Control": "no-store"},
                             slow={"pixshow.wasm": 1.5})
    browser = ctx.browser()
    try:
        for choice, ends in (("pass-keys", True), ("drop-keys", False)):
            browser.page("Page.navigate", url=server.url + "pixshow.html")
            browser.wait_for("window.vgafxPlayer && vgafxPlayer.phase === 'loading'", 10)
            assert visible_text(browser, "loading") == "Loading PIXSHOW..."
            browser.wait_for("!document.getElementById('poster').hidden", 5)
            browser.wait_for("document.getElementById('progress').value > 0", 5)
            browser.evaluate("document.getElementById('stage').focus()")
            browser.key("q", "KeyQ", 81, "q")
            assert browser.evaluate("vgafxPlayer.phase") == "loading", "it loaded too soon"
            browser.wait_for(RUNNING, 20)
            frames = browser.evaluate("vgafxPlayer.frames")
            harness.wait_for(lambda: browser.evaluate("vgafxPlayer.frames") > frames + 20, 5)
            assert not browser.evaluate("vgafxPlayer.ended"), "the key from loading ended it"
            waiting = visible_text(browser, "waiting")
            assert "A key pressed while PIXSHOW loaded is waiting" in waiting, waiting
            browser.click(*centre(browser, choice))
            if ends:
                browser.wait_for(ENDED, 5)
                assert console_text(browser) == harness.BANNER
            else:
                time.sleep(0.5)
                assert not browser.evaluate("vgafxPlayer.ended"), "a dropped key ended it"
                assert browser.evaluate("vgafxPlayer.keysWaiting") == 0
            assert visible_text(browser, "waiting") == ""
            print(f"key while loading, then {choice}: "
                  f"{'ended' if ends else 'runs on'}")
        no_violations(browser)
    finally:
        browser.close()
        server.close()


def page_extras(ctx):
    """What a shared page has besides the program: link-preview tags, a favicon and a poster
    that load, the screen and the console labelled for screen readers, an embed mode without
    the bar, and a full screen where the browser has no Fullscreen API (the player covers the
    window, Escape or its button leaves it, neither a key for the program)."""
    browser = ctx.browser()
    try:
        browser.open(ctx.url("VGAFX_KEY_AFTER=1000000000"))
        browser.wait_for(RUNNING, 20)
        tags = browser.evaluate("""Object.fromEntries(Array.from(
            document.querySelectorAll('meta[property], meta[name=description]'))
            .map((m) => [m.getAttribute('property') || m.name, m.content]))""")
        for name in ("og:title", "og:description", "og:image", "description"):
            assert tags.get(name), f"no {name}: {tags}"
        assert tags["og:title"] == "PIXSHOW", tags
        for name in ("favicon.svg", tags["og:image"]):
            status = browser.evaluate(f"fetch('{name}').then((r) => r.status)")
            assert status == 200, f"{name}: HTTP status {status}"
        labels = browser.evaluate("""[
            document.getElementById('screen').getAttribute('role'),
            document.getElementById('screen').getAttribute('aria-label'),
            document.getElementById('console').getAttribute('aria-live'),
            document.getElementById('stage').getAttribute('aria-label')]""")
        assert labels[0] == "img" and "PIXSHOW" in labels[1] and labels[2] == "polite" and \
            "PIXSHOW" in labels[3], labels
        print("preview tags:", tags)
        print("labels:", labels)
    finally:
        browser.close()

    # A program's page made without a poster names none and asks the server for none.
    browser = ctx.browser()
    try:
        browser.open(ctx.server.url + "talking_program.html")
        browser.wait_for(RUNNING, 20)
        asked = browser.evaluate("""[...performance.getEntriesByType('resource')
            .map((e) => e.name), document.documentElement.outerHTML]
            .filter((text) => text.includes('poster.png'))
            .map((text) => text.startsWith('<') ? 'the page itself' : text)""")
        assert not asked, f"a page without a poster refers to one: {asked}"
        print("a page without a poster asks for none")
    finally:
        browser.close()

    browser = ctx.browser()
    try:
        browser.open(ctx.url("VGAFX_KEY_AFTER=1000000000&embed"))
        browser.wait_for(RUNNING, 20)
        assert visible_text(browser, "bar") == "", "the bar shows in embed mode"
        stage = browser.evaluate("document.getElementById('stage').getBoundingClientRect()"
                                 ".height")
        assert stage == 600, f"embedded, the stage is {stage} of 600 CSS px high"
        print("embed: the bar is gone, the stage is the whole frame")

        browser.page("Page.addScriptToEvaluateOnNewDocument", source="""
            delete Element.prototype.requestFullscreen;
            delete Element.prototype.webkitRequestFullscreen;""")
        browser.open(ctx.url("VGAFX_KEY_AFTER=1000000000"))
        browser.wait_for(RUNNING, 20)
        browser.click(*centre(browser, "fullscreen"))
        browser.wait_for("document.body.classList.contains('filled')", 5)
        box = browser.evaluate("(() => { const r = document.getElementById('player')"
                               ".getBoundingClientRect(); return [r.width, r.height]; })()")
        assert box == [800, 600], f"the player covers {box} of the 800 x 600 window"
        assert visible_text(browser, "leave-fill") == "Leave full screen"
        browser.key("Escape", "Escape", 27)
        browser.wait_for("!document.body.classList.contains('filled')", 5)
        browser.key("F11", "F11", 122)
        browser.wait_for("document.body.classList.contains('filled')", 5)
        browser.click(*centre(browser, "leave-fill"))
        browser.wait_for("!document.body.classList.contains('filled')", 5)
        assert key_words(browser) == [], "leaving full screen was a key for the program"
        print("no Fullscreen API: the player covered the window; Escape and its button left")
        no_violations(browser)
    finally:
        browser.close()


def download(downloads, name, timeout=10):
    path = os.path.join(downloads, name)
    assert harness.wait_for(lambda: os.path.exists(path), timeout), f"nothing saved as {name}"
    harness.wait_for(lambda: not any(f.endswith(".crdownload") for f in os.listdir(downloads)), 5)
    with open(path, "rb") as f:
        return f.read()


def host_screenshot(ctx, passes):
    path = os.path.join(harness.temp_folder("screenshot"), "host.png")
    launch.run(ctx.pixshow, timeout=60, check=True, VGAFX_DISPLAY="none", VGAFX_KEY_AFTER=passes,
               VGAFX_SCREENSHOT=path)
    with open(path, "rb") as f:
        return f.read()


def png_save(ctx):
    """Save screen writes the host's file: an 8-bit indexed PNG with the palette (PLTE) and the
    6:5 pixel shape (pHYs), byte for byte the host's VGAFX_SCREENSHOT of the same screen, while
    the demo runs and, said on the button, of the last screen after it ended."""
    downloads = tempfile.mkdtemp(prefix="vgafx-downloads-")
    browser = ctx.browser(downloads=downloads)
    try:
        # One pass a second: the screen holds still while it is saved.
        browser.open(ctx.url("VGAFX_SPEED=1"))
        browser.wait_for(RUNNING + " && vgafxPlayer.shown > 100", 20)
        screen = segment(browser)
        browser.click(*centre(browser, "save"))
        saved = download(downloads, "pixshow_0001.png")
        assert segment(browser) == screen, "the screen changed while it was saved"
        chunks = [kind for kind, _ in harness.png_chunks(saved)]
        assert chunks[:4] == [b"IHDR", b"PLTE", b"pHYs", b"IDAT"], chunks
        shape = dict(harness.png_chunks(saved))[b"pHYs"]
        assert shape == b"\0\0\0\x06\0\0\0\x05\0", shape
        width, height, channels, palette, pixels = harness.read_png(saved)
        assert (width, height, channels) == (320, 200, 1)
        assert palette == ctx.reference.palette
        assert pixels == screen
        passes = ctx.reference.passes_of(screen)
        assert passes, "the saved screen is none of the demo's first 400"
        assert saved == host_screenshot(ctx, passes), \
            f"the saved PNG differs from the host's screenshot after {passes} passes"
        print(f"running: saved {len(saved)} bytes, the host's screenshot after {passes} passes")

        os.remove(os.path.join(downloads, "pixshow_0001.png"))
        browser.open(ctx.url("VGAFX_KEY_AFTER=100"))
        browser.wait_for(ENDED, 30)
        assert visible_text(browser, "save") == "Save last screen"
        browser.click(*centre(browser, "save"))
        saved = download(downloads, "pixshow_0001.png")
        assert saved == host_screenshot(ctx, 100), "the last screen differs from the host's"
        print("ended: 'Save last screen' saved the host's screenshot after 100 passes")
    finally:
        browser.close()
        shutil.rmtree(downloads, ignore_errors=True)


def screen_files(ctx):
    """The screen files the settings ask for are written by the core's own writers (the GIF
    recorder, the dumps; the PNG with the page's deflate) into the page's memory and offered as
    downloads when the program ends: byte for byte the host's files for the same settings. A
    file that cannot be written gets the host's line."""
    folder = harness.temp_folder("host files")
    names = {"VGAFX_RECORD": "piling-up.gif", "VGAFX_DUMP": "screen.bin",
             "VGAFX_SCREENSHOT": "screen.png", "VGAFX_PALETTE_DUMP": "palette.bin"}
    settings = {"VGAFX_KEY_AFTER": "300", "VGAFX_RECORD_POLLS": "3"}
    launch.run(ctx.pixshow, timeout=60, check=True, VGAFX_DISPLAY="none", **settings,
               **{k: os.path.join(folder, v) for k, v in names.items()})
    downloads = tempfile.mkdtemp(prefix="vgafx-downloads-")
    browser = ctx.browser(downloads=downloads)
    try:
        query = "&".join(f"{k}={v}" for k, v in {**settings, **names}.items())
        browser.open(ctx.url(query))
        browser.wait_for(ENDED, 30)
        assert message_lines(browser) == [], message_lines(browser)
        for setting, name in names.items():
            browser.evaluate(f"document.querySelector('#files [data-file=\"{name}\"]').click()")
            got = download(downloads, name)
            with open(os.path.join(folder, name), "rb") as f:
                host = f.read()
            assert got == host, f"{setting}: {len(got)} bytes, not the host's {len(host)}"
            print(f"{setting}={name}: {len(got)} bytes, the host's file")

        # Record: the same run again with the recorder on, the GIF offered at its end.
        browser.open(ctx.url("VGAFX_KEY_AFTER=300&VGAFX_RECORD_POLLS=3"))
        browser.wait_for(ENDED, 30)
        browser.click(*centre(browser, "record"))
        browser.wait_for("vgafxPlayer.runs === 2", 5)
        browser.wait_for(ENDED, 30)
        assert visible_text(browser, "record") == "Record"
        browser.evaluate("document.querySelector('#files [data-file=\"pixshow.gif\"]').click()")
        with open(os.path.join(folder, names["VGAFX_RECORD"]), "rb") as f:
            assert download(downloads, "pixshow.gif") == f.read(), "Record's GIF is not the host's"
        print("Record: the run again, its GIF the host's")

        _, host_message = host_run(ctx.pixshow, VGAFX_KEY_AFTER=1, VGAFX_DUMP="no/such/s.bin")
        browser.open(ctx.url("VGAFX_KEY_AFTER=1&VGAFX_DUMP=no/such/s.bin"))
        browser.wait_for(ENDED, 30)
        assert message_lines(browser) == [host_message.rstrip("\n")], \
            (message_lines(browser), host_message)
        assert visible_text(browser, "files") == ""
        print("a dump into a missing folder:", message_lines(browser)[0])
    finally:
        browser.close()
        shutil.rmtree(downloads, ignore_errors=True)


def restart(ctx):
    """Run again after the end, and Restart while it runs, start the program afresh: the same
    bytes on the screen and in the console as the first run and the host; Pause stops the
    program's refresh and Resume starts it again."""
    expected_output, _ = host_run(ctx.pixshow, VGAFX_KEY_AFTER=100)
    dump = ctx.reference.screen(100)
    browser = ctx.browser()
    try:
        # 100 passes at 50 a second: two seconds to restart it in the middle.
        browser.open(ctx.url("VGAFX_KEY_AFTER=100&VGAFX_SPEED=50"))
        browser.wait_for(RUNNING, 20)
        time.sleep(0.5)
        browser.click(*centre(browser, "restart"))
        for run in (2, 3):
            browser.wait_for(f"vgafxPlayer.runs === {run}", 5)
            browser.wait_for(ENDED, 30)
            assert segment(browser) == dump, f"run {run}: the segment is not the host's dump"
            assert console_text(browser) == expected_output, repr(console_text(browser))
            assert visible_text(browser, "restart") == "Run again"
            if run == 2:
                browser.click(*centre(browser, "restart"))
        print("Run again and Restart mid-run: the host's dump and output each time")

        browser.open(ctx.url())
        browser.wait_for(RUNNING, 20)
        browser.click(*centre(browser, "pause"))
        browser.wait_for("vgafxPlayer.paused", 5)
        time.sleep(0.2)
        assert refresh_rate(browser, 1) == 0, "the program refreshes while paused"
        assert visible_text(browser, "pause") == "Resume"
        browser.click(*centre(browser, "pause"))
        assert refresh_rate(browser, 1) >= 30, "the program did not go on after Resume"
        assert not browser.evaluate("vgafxPlayer.ended")
        print("Pause stopped the refresh, Resume started it again")
    finally:
        browser.close()


# Phones and tablets as their browsers report them: (label, CSS width, height, pixel ratio).
DEVICES = [("phone, portrait", 390, 844, 3), ("phone, landscape", 844, 390, 3),
           ("small phone, landscape", 640, 360, 1), ("tablet", 820, 1180, 2)]


def touch(ctx):
    """On phones and tablets: the key pad shows, a tap anywhere on the stage (not only on the
    picture) and each pad key reach the program as keys, the bar speaks of taps, the picture
    uses the room (fractional scale where whole pixels would leave much of it black), and after
    the end the banner's text is at least 12 CSS pixels."""
    pad = {"ArrowLeft": 0x4B00, "ArrowUp": 0x4800, "ArrowDown": 0x5000, "ArrowRight": 0x4D00,
           " ": 0x3920, "Enter": 0x1C0D, "Escape": 0x011B}
    for label, width, height, ratio in DEVICES:
        browser = ctx.browser(width=width, height=height, scale=ratio, mobile=True, touch=True)
        try:
            browser.open(ctx.url("VGAFX_KEY_AFTER=1000000000"))
            browser.wait_for(RUNNING, 20)
            assert visible_text(browser, "keypad"), f"{label}: no key pad"
            hint = visible_text(browser, "hint")
            assert "tap" in hint and "F11" not in hint and "key pad" in hint, hint
            stage = browser.evaluate("(() => { const r = document.getElementById('stage')"
                                     ".getBoundingClientRect(); return [r.x, r.y, r.width, "
                                     "r.height]; })()")
            picture = browser.evaluate("(() => { const r = document.getElementById('screen')"
                                       ".getBoundingClientRect(); return [r.width, r.height]; "
                                       "})()")
            for x, y in ((stage[0] + 3, stage[1] + 3),
                         (stage[0] + stage[2] / 2, stage[1] + stage[3] / 2),
                         (stage[0] + stage[2] - 3, stage[1] + stage[3] - 3)):
                browser.tap(x, y)
            browser.wait_for("vgafxPlayer.keysWaiting === 3", 5)
            assert key_words(browser) == [0x1C0D] * 3, key_words(browser)
            browser.evaluate("vgafxPlayer.keys.clear()")
            for key, word in pad.items():
                x, y = browser.evaluate(f"""(() => {{
                    const r = document.querySelector('#keypad [data-key="{key}"]')
                                  .getBoundingClientRect();
                    return [r.x + r.width / 2, r.y + r.height / 2]; }})()""")
                browser.tap(x, y)
                browser.wait_for("vgafxPlayer.keysWaiting === 1", 5)
                assert key_words(browser) == [word], (key, key_words(browser))
                browser.evaluate("vgafxPlayer.keys.clear()")
            used = max(picture[0] / stage[2], picture[1] / stage[3])
            assert used >= 2 / 3, f"{label}: the picture {picture} uses {used:.0%} of {stage}"
            print(f"{label}: picture {picture[0]:.0f} x {picture[1]:.0f} CSS px in "
                  f"{stage[2]:.0f} x {stage[3]:.0f} ({used:.0%}), taps and pad keys reach it")
            no_violations(browser)

            browser.open(ctx.url("VGAFX_KEY_AFTER=10"))
            browser.wait_for(ENDED, 20)
            size = browser.evaluate("parseFloat(getComputedStyle("
                                    "document.getElementById('console')).fontSize)")
            assert size >= 12, f"{label}: the banner is {size} CSS px text"
            assert visible_text(browser, "keypad") == "", "the key pad stays after the end"
        finally:
            browser.close()


def key_codes(ctx):
    """getch() takes the page's keys with their codes, as the BIOS gives them: a letter its
    ASCII code, an arrow 0 and then its scan code, Enter 13; and a program that cycles the DAC
    (plasma) changes the canvas's colours while its segment stays as it is."""
    browser = ctx.browser()
    try:
        browser.open(ctx.server.url + "key_codes.html")
        browser.wait_for(RUNNING, 20)
        browser.evaluate("document.getElementById('stage').focus()")
        browser.key("a", "KeyA", 65, "a")
        browser.key("ArrowLeft", "ArrowLeft", 37)
        browser.key("Enter", "Enter", 13, "\r")
        browser.wait_for(ENDED, 10)
        assert console_text(browser) == "97\n0\n75\n13\n", repr(console_text(browser))
        print("getch() gave a, ArrowLeft, Enter as 97, 0 75, 13")

        browser.open(ctx.server.url + "plasma.html")
        browser.wait_for(RUNNING + " && vgafxPlayer.frames > 10", 20)
        first = segment(browser), canvas_rgb(browser)
        time.sleep(0.3)
        second = segment(browser), canvas_rgb(browser)
        assert first[0] == second[0], "plasma's segment changed"
        assert first[1] != second[1], "the canvas did not follow the DAC"
        print("plasma: the segment stays, the canvas follows the DAC")
    finally:
        browser.close()


def picture_check(width, rgb, box, screen, palette, stage_height, whole_rows, resampled=False):
    """Faults of the picture in a screenshot: the 320 x 200 screen in `box` (device pixels), each
    device pixel the colour of the screen pixel under it (one column either side, for the
    rounding of a fractional horizontal scale; with `whole_rows` every row exactly box height /
    200 device rows thick, else one row either side too), black everywhere else above the bar.
    `resampled`: a picture scaled by a fraction (fill) leaves the browser's sampling of its
    edges to it, and the browser's emulation of a pixel ratio other than 1 and 2 scales the
    page as a whole, which blends the edges with the black and moves a row by up to one device pixel (a
    real screen of that ratio does neither, real_scale checks that): one row either side, and
    the device pixels on the picture's edge, are let pass."""
    x0, y0, w, h = box
    if whole_rows:
        assert h % 200 == 0, f"picture {h} device rows high: rows are not equally thick"
    colours = [bytes(c) for c in palette]
    black = b"\0\0\0"
    faults = []
    rows_near = (0,) if whole_rows and not resampled else (-1, 0, 1)
    for y in range(stage_height):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            got = row[x * 3:x * 3 + 3]
            if resampled and x0 - 1 <= x <= x0 + w and y0 - 1 <= y <= y0 + h and (
                    min(abs(x - x0), abs(x - x0 - w + 1)) <= 1 or
                    min(abs(y - y0), abs(y - y0 - h + 1)) <= 1):
                continue  # on the edge the emulation blends the picture with the black
            if y0 <= y < y0 + h and x0 <= x < x0 + w:
                sy = (y - y0) * 200 // h
                sx = (x - x0) * 320 // w
                near = {screen[r * 320 + c] for c in (sx - 1, sx, sx + 1) if 0 <= c < 320
                        for r in (sy + d for d in rows_near) if 0 <= r < 200}
                if got not in {colours[i] for i in near}:
                    faults.append(f"({x}, {y}) is {tuple(got)}, not screen pixel ({sx}, {sy})")
            elif got != black:
                faults.append(f"({x}, {y}) outside the picture is {tuple(got)}, not black")
            if len(faults) >= 10:
                return faults
    return faults


# (address, [(CSS width, height, device pixel ratio)], whether rows are whole device pixels)
GEOMETRIES = [
    ("VGAFX_SPEED=1", [(800, 600, 1), (800, 600, 1.25), (800, 600, 1.5), (800, 600, 2),
                       (800, 600, 3), (640, 900, 1), (640, 900, 2)], True),
    ("VGAFX_SPEED=1&VGAFX_ASPECT=square", [(800, 600, 2), (800, 600, 1.5)], True),
    ("VGAFX_SPEED=1&scale=fill", [(800, 600, 1), (800, 600, 1.25)], False),
    ("VGAFX_SPEED=1", [(640, 380, 1)], False),  # whole rows would leave much of it black
]


def geometry(ctx):
    """At several sizes and emulated device pixel ratios (1, 1.25, 1.5, 2, 3), and after each
    resize, the picture is 4:3 (or square pixels when asked), crisp (every row equally thick)
    where it fills the stage well and filling it otherwise or when asked, only palette colours
    (no smoothing), centred on black; every device pixel is checked."""
    browser = ctx.browser()
    try:
        # One pass a second, paused: the screen holds still for the captures.
        for query, shapes, whole_rows in GEOMETRIES:
            browser.open(ctx.url(query))
            browser.wait_for(RUNNING, 20)
            browser.evaluate("document.getElementById('pause').click()")
            browser.wait_for("vgafxPlayer.paused", 5)
            square = "square" in query
            for width, height, scale in shapes:
                browser.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                             deviceScaleFactor=scale, mobile=False)
                harness.retry(lambda: check_shot(ctx, browser, round(width * scale), square,
                                                 whole_rows,
                                                 f"{query} {width} x {height} at {scale}x",
                                                 resampled=scale not in (1, 2) or
                                                 not whole_rows), 10)
    finally:
        browser.close()


def real_scale(ctx):
    """The same on a screen that really has 1.25, 1.5, 2 or 3 device pixels a CSS pixel
    (--force-device-scale-factor), where the browser's own rounding is not the emulation's."""
    for scale in (1.25, 1.5, 2, 3):
        browser = ctx.browser(width=800, height=600, real_scale=scale)
        try:
            browser.open(ctx.url("VGAFX_SPEED=1"))
            browser.wait_for(RUNNING, 20)
            # Paused: the screen holds still for the larger captures.
            browser.evaluate("document.getElementById('pause').click()")
            browser.wait_for("vgafxPlayer.paused", 5)
            assert browser.evaluate("window.devicePixelRatio") == scale
            device_width = browser.evaluate("Math.round(innerWidth * devicePixelRatio)")
            harness.retry(lambda: check_shot(ctx, browser, device_width, False, True,
                                             f"800 x 600 window at a real {scale}x"), 10)
        finally:
            browser.close()


def check_shot(ctx, browser, device_width, square, whole_rows, label, resampled=False):
    before = canvas_rgb(browser)
    shot = browser.screenshot()
    after = canvas_rgb(browser)
    assert before == after, "the screen changed during the capture"
    shot_width, shot_height, rgb = harness.read_rgb_png(shot)
    assert shot_width == device_width, (shot_width, device_width)
    ratio, box, stage = browser.evaluate("""(() => {
        const r = window.devicePixelRatio;
        const c = document.getElementById('screen').getBoundingClientRect();
        const s = document.getElementById('stage').getBoundingClientRect();
        return [r, [c.x * r, c.y * r, c.width * r, c.height * r], s.height * r];
    })()""")
    box = [round(v) for v in box]
    x0, y0, w, h = box
    if square:
        assert abs(w * 200 - h * 320) <= 320 * ratio, f"{label}: {w} x {h} is not 8:5"
    else:
        # Within one CSS pixel of 4:3: the width is kept to whole CSS pixels.
        assert abs(w * 3 - h * 4) <= 3 * ratio, f"{label}: {w} x {h} is not 4:3"
    stage_height = int(stage)
    assert abs(x0 * 2 + w - shot_width) <= 2 * ratio and abs(y0 * 2 + h - stage_height) <= 2 * ratio, \
        f"{label}: picture {box} is not centred in {shot_width} x {stage_height}"
    if not whole_rows:
        fill = min(shot_width / w, stage_height / h)
        assert fill < 1.02, f"{label}: {w} x {h} does not fill {shot_width} x {stage_height}"
    # The screen the canvas shows, as indices: the canvas colours back through the palette.
    index_of = {}
    for i, c in reversed(list(enumerate(ctx.reference.palette))):
        index_of[bytes(c)] = i
    screen = bytes(index_of[before[i:i + 3]] for i in range(0, len(before), 3))
    faults = picture_check(shot_width, rgb, box, screen, ctx.reference.palette, stage_height,
                           whole_rows, resampled)
    if faults:
        path = os.path.join(tempfile.gettempdir(), f"vgafx-web-{shot_width}.png")
        harness.write_rgb_png(path, shot_width, shot_height, rgb)
        raise AssertionError(f"{label}: " + "; ".join(faults) + f" (screenshot: {path})")
    print(f"{label}: picture {w} x {h} at ({x0}, {y0})" +
          (f", rows {h // 200} device pixels thick" if whole_rows else ", filling the stage"))


def bad_setting(ctx):
    """A value that does not parse gets the host's own one-line message in the page, a display
    setting, which has no meaning in a page, gets one line, and the demo runs on until a key. Values outside
    ASCII reach the program as UTF-8, as from a shell: the same message as the host's, and the
    name in the title and the saved screens' names."""
    _, host_message = host_run(ctx.pixshow, VGAFX_SPEED="fast", VGAFX_KEY_AFTER=1)
    downloads = tempfile.mkdtemp(prefix="vgafx-downloads-")
    browser = ctx.browser(downloads=downloads)
    try:
        browser.open(ctx.url("VGAFX_SPEED=fast&VGAFX_DISPLAY=window&VGAFX_TERMINAL=kitty"))
        browser.wait_for(RUNNING, 20)
        lines = message_lines(browser)
        assert len(lines) == 3, lines
        assert lines[0] == host_message.rstrip("\n"), (lines[0], host_message)
        for line, name in zip(lines[1:], ("VGAFX_DISPLAY", "VGAFX_TERMINAL")):
            assert line.startswith(f"vgafx: {name} is ignored in a web page"), line
        frames = browser.evaluate("vgafxPlayer.frames")
        harness.wait_for(lambda: browser.evaluate("vgafxPlayer.frames") > frames + 10, 5)
        assert not browser.evaluate("vgafxPlayer.ended"), "the demo did not run on"
        browser.evaluate("document.getElementById('stage').focus()")
        browser.key("Enter", "Enter", 13)
        browser.wait_for(ENDED, 5)
        assert console_text(browser) == harness.BANNER
        print("messages:", *lines, sep="\n  ")

        _, host_message = host_run(ctx.pixshow, VGAFX_ASPECT="ü", VGAFX_KEY_AFTER=1)
        browser.open(ctx.url("VGAFX_ASPECT=%C3%BC&VGAFX_KEY_AFTER=1"))
        browser.wait_for(ENDED, 20)
        assert message_lines(browser) == [host_message.rstrip("\n")], \
            (message_lines(browser), host_message)
        print("VGAFX_ASPECT=ü:", message_lines(browser)[0])
        for name in ("ü", "漢"):
            browser.open(ctx.url("VGAFX_NAME=" + urllib.parse.quote(name)))
            browser.wait_for(RUNNING, 20)
            assert browser.evaluate("document.title") == name.upper(), browser.evaluate(
                "document.title")
            browser.key("F12", "F12", 123)
            download(downloads, f"{name}_0001.png")
        print("VGAFX_NAME=ü and 漢: the title and the saved screens' names")
    finally:
        browser.close()
        shutil.rmtree(downloads, ignore_errors=True)


def memory(ctx):
    """Neither the WebAssembly heap nor the page's JavaScript heap grows over 10^6 passes."""
    browser = ctx.browser()
    try:
        browser.page("HeapProfiler.enable")

        def heaps():
            browser.page("HeapProfiler.collectGarbage")
            js = browser.page("Runtime.getHeapUsage")["usedSize"]
            return (browser.evaluate("vgafxPlayer.module._vgafx_heap_in_use()"),
                    browser.evaluate("vgafxPlayer.module.HEAPU8.length"), js)

        browser.open(ctx.url("VGAFX_KEY_AFTER=1000000"))
        browser.wait_for("window.vgafxPlayer && vgafxPlayer.frames >= 3", 20)
        early = heaps()
        browser.wait_for(ENDED, 120)
        late = heaps()
        print(f"heap in use {early[0]} -> {late[0]} bytes, memory {early[1]} -> {late[1]}, "
              f"JavaScript heap {early[2]} -> {late[2]} bytes")
        assert late[0] <= early[0], "the WebAssembly heap grew"
        assert late[1] == early[1], "WebAssembly memory grew"
        assert late[2] - early[2] < 256 * 1024, "the JavaScript heap grew by 256 KiB or more"
    finally:
        browser.close()


def cannot_run(ctx):
    """A page that cannot run says why, in its own styles: opened from file://, without
    WebAssembly, from a server whose policy forbids WebAssembly, without its program's script,
    without any script, and with JavaScript turned off (then that alone shows)."""
    browser = ctx.browser()
    try:
        browser.open("file://" + os.path.abspath(os.path.join(ctx.page_folder, "pixshow.html")))
        browser.wait_for("vgafxPlayer.failed", 10)
        assert "file://" in visible_text(browser, "notice")
        print("file://:", visible_text(browser, "notice"))

        # A browser without WebAssembly, as some locked-down ones are.
        browser.page("Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly")
        browser.open(ctx.url())
        browser.wait_for("vgafxPlayer.failed", 10)
        assert "does not run WebAssembly" in visible_text(browser, "notice")
        print("no WebAssembly:", visible_text(browser, "notice"))
    finally:
        browser.close()

    folder = tempfile.mkdtemp(prefix="vgafx-page-")
    strict = devtools.Server(ctx.page_folder, {"Content-Security-Policy": "default-src 'self'"})
    # Never from the browser's cache: the files taken away must be gone for the next opening.
    bare = devtools.Server(folder, {"Content-Security-Policy": STRICT_CSP,
                                    "Cache-Control": "no-store"})
    browser = ctx.browser()
    try:
        browser.open(strict.url + "pixshow.html")
        browser.wait_for("vgafxPlayer.failed", 10)
        text = visible_text(browser, "notice")
        assert "wasm-unsafe-eval" in text, text
        assert browser.evaluate("getComputedStyle(document.body).backgroundColor") == \
            "rgb(0, 0, 0)", "the page lost its styles"
        print("default-src 'self' alone:", text)

        for name in ("pixshow.html", "pixshow.wasm", "player.css", "noscript.css", "player.js",
                     "player_keys.js", "player_screen.js", "screen_png.js"):
            shutil.copy(os.path.join(ctx.page_folder, name), folder)
        browser.open(bare.url + "pixshow.html")
        browser.wait_for("window.vgafxPlayer && vgafxPlayer.failed", 10)
        text = visible_text(browser, "notice")
        assert "pixshow.js" in text and "missing" in text, text
        print("no pixshow.js:", text)

        os.remove(os.path.join(folder, "player.js"))
        browser.open(bare.url + "pixshow.html")
        assert visible_text(browser, "notice") == "Loading PIXSHOW...", \
            visible_text(browser, "notice")
        browser.wait_for("getComputedStyle(document.getElementById('stalled')).opacity === '1'",
                         10)
        text = visible_text(browser, "notice")
        assert "player.js" in text and "have not run" in text, text
        print("no scripts at all, after a while:", text)

        browser.page("Emulation.setScriptExecutionDisabled", value=True)
        browser.open(ctx.url())
        text = visible_text(browser, "notice")
        assert text == "PIXSHOW needs JavaScript and WebAssembly, and JavaScript is turned " \
            "off in this browser.", text
        print("JavaScript off:", text)
    finally:
        browser.close()
        strict.close()
        bare.close()
        shutil.rmtree(folder, ignore_errors=True)


PLAYER_FILES = {"player.css", "noscript.css", "player.js", "player_keys.js", "player_screen.js",
                "screen_png.js", "favicon.svg", "pako_deflate.min.js"}


def site(ctx):
    """The web site (PAGE_FOLDER is the site's folder): its index has a card for PIXSHOW and for
    each other program, each with its poster (the host's screenshot) and a link to its page,
    which runs under the strict policy; the docs' pictures load; and the folder holds nothing
    but what the index and the pages fetch."""
    browser = ctx.browser()
    try:
        browser.open(ctx.server.url + "index.html")
        cards = browser.evaluate("""Array.from(document.querySelectorAll('#programs a'))
            .map((a) => [a.getAttribute('href'), a.querySelector('img').getAttribute('src'),
                         a.querySelector('img').naturalWidth, a.textContent.trim()])""")
        pictures = browser.evaluate("""Array.from(document.querySelectorAll('#pictures img'))
            .map((img) => [img.getAttribute('src'), img.complete && img.naturalWidth > 0])""")
        no_violations(browser)
        names = [href[:-len(".html")] for href, _, _, _ in cards]
        assert "pixshow" in names and len(names) >= 2, f"the index lists {names}"
        for (href, poster, width, text), name in zip(cards, names):
            assert poster == f"{name}-poster.png" and width == 320, (href, poster, width)
            assert text.startswith(name.upper()), text
            with open(os.path.join(ctx.page_folder, poster), "rb") as f:
                assert harness.read_png(f.read())[2] == 1, f"{poster} is not the host's PNG"
        with open(os.path.join(ctx.page_folder, "pixshow-poster.png"), "rb") as f:
            assert harness.read_png(f.read())[4] == ctx.reference.screen(10000), \
                "PIXSHOW's poster is not its screen after 10 000 passes"
        for name in names:
            browser.open(ctx.server.url + f"{name}.html")
            browser.wait_for(RUNNING, 20)
            no_violations(browser)
            print(f"{name}.html runs")
        browser.open(ctx.server.url + "index.html")
        browser.evaluate("""Promise.all(Array.from(document.querySelectorAll('#pictures img'))
            .map((img) => img.decode()))""")
        pictures = browser.evaluate("""Array.from(document.querySelectorAll('#pictures img'))
            .map((img) => [img.getAttribute('src'), img.naturalWidth > 0])""")
        docs = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs")
        wanted = sorted("docs/" + f for f in os.listdir(docs) if f.endswith((".png", ".gif")))
        assert sorted(src for src, _ in pictures) == wanted, pictures
        assert all(shown for _, shown in pictures), f"pictures that do not load: {pictures}"
    finally:
        browser.close()
    expected = {"index.html", "site.css"} | PLAYER_FILES | set(wanted)
    for name in names:
        expected |= {f"{name}.html", f"{name}.js", f"{name}.wasm", f"{name}-poster.png"}
    present = {os.path.relpath(os.path.join(folder, f), ctx.page_folder)
               for folder, _, files in os.walk(ctx.page_folder) for f in files}
    assert present == expected, (f"not fetched by any page: {sorted(present - expected)}; "
                                 f"missing: {sorted(expected - present)}")
    print(f"the index: {', '.join(names)}, {len(pictures)} pictures; the folder holds "
          f"{len(present)} files, all of them fetched by the index or a page")


# The examples under a script each, as the DOS tests run them too: the program, VGAFX_KEYS and
# VGAFX_KEY_AFTER (None for unset).
EXAMPLE_RUNS = (
    ("plasma", None, 100),
    ("plasma", "Up", 37),
    ("worm", "Up Up Left Down Right Esc", 40),
    ("worm", "Down Right Up Left Left Down Right Esc", None),
    ("keyview", "a B 7 Up Down Left Right F1 F10 Home End PgUp PgDn Ins Del Enter Tab Backspace "
     "Space Esc", None),
    ("keyview", "x Y Esc", 30),
)


def examples(ctx):
    """The examples as pages, under VGAFX_KEYS and VGAFX_KEY_AFTER from the address: the segment
    as each program ends is the host build's VGAFX_DUMP under the same settings, the page's
    VGAFX_PALETTE_DUMP download the host's palette dump (the DAC the program left), and the console
    holds the host's output (the frame count, the turns, the keys seen)."""
    hosts = os.environ["VGAFX_EXAMPLES"]
    work = tempfile.mkdtemp(prefix="vgafx-examples-")
    downloads = tempfile.mkdtemp(prefix="vgafx-downloads-")
    browser = ctx.browser(downloads=downloads)
    try:
        for run, (program, keys, after) in enumerate(EXAMPLE_RUNS):
            settings = {}
            if keys is not None:
                settings["VGAFX_KEYS"] = keys
            if after is not None:
                settings["VGAFX_KEY_AFTER"] = str(after)
            what = f"{program} with {settings}"
            dump, dac = os.path.join(work, "screen.bin"), os.path.join(work, "dac.bin")
            output, _ = host_run(os.path.join(hosts, program), VGAFX_DUMP=dump,
                                 VGAFX_PALETTE_DUMP=dac, **settings)
            name = f"dac{run}.bin"
            query = urllib.parse.urlencode({**settings, "VGAFX_PALETTE_DUMP": name},
                                           quote_via=urllib.parse.quote)
            browser.open(ctx.server.url + f"{program}.html?{query}")
            browser.wait_for(ENDED, 60)
            with open(dump, "rb") as f:
                host_screen = f.read()
            got = segment(browser)
            assert got == host_screen, (f"{what}: {sum(a != b for a, b in zip(got, host_screen))} "
                                        "bytes of the segment differ from the host's dump")
            browser.evaluate(f"document.querySelector('#files [data-file=\"{name}\"]').click()")
            got = download(downloads, name)
            with open(dac, "rb") as f:
                host_dac = f.read()
            assert got == host_dac, (f"{what}: the page's palette dump ({len(got)} bytes) is not "
                                     f"the host's: {sum(a != b for a, b in zip(got, host_dac))} "
                                     "bytes differ")
            assert console_text(browser) == output, f"{what}: {console_text(browser)!r}"
            assert message_lines(browser) == [], f"{what}: {message_lines(browser)}"
            print(f"{what}: the host's screen, DAC and output ({output.splitlines()[0]})")
    finally:
        browser.close()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)


def classic(ctx):
    """A program of the kind people wrote (pages/classic_page.cpp): the DAC it loads through the
    ports and the BIOS is what the canvas shows, the retrace wait and delay() hand control to the
    browser and return, and getch() takes the keys the page sends, as their codes: real keys
    through synthetic key events (shifted, extended and function keys too), and VGAFX_KEYS from
    the address."""
    browser = ctx.browser()
    page = ctx.server.url + "classic_page.html"
    try:
        browser.open(page)
        browser.wait_for(RUNNING, 20)
        # Column 319 is colour 255 (red, as the BIOS set it), column 0 colour 0 (the ramp's blue).
        harness.retry(lambda: check_columns(canvas_rgb(browser)), 5)
        browser.evaluate("document.getElementById('stage').focus()")
        for key, code, key_code, text in (("a", "KeyA", 65, "a"), ("A", "KeyA", 65, "A"),
                                          ("ArrowUp", "ArrowUp", 38, None),
                                          ("F1", "F1", 112, None), ("Enter", "Enter", 13, "\r"),
                                          ("Escape", "Escape", 27, None)):
            browser.key(key, code, key_code, text)
        browser.wait_for(ENDED, 10)
        lines = console_text(browser).splitlines()
        assert lines[0] == "codes 97 65 0 72 0 59 13 27", lines
        assert lines[1].startswith("140 retraces in "), lines
        print("keys through the page:", lines[0], "|", lines[1])

        browser.open(page + "?VGAFX_KEYS=" + urllib.parse.quote("x Down F10 Esc"))
        browser.wait_for(ENDED, 20)
        lines = console_text(browser).splitlines()
        assert lines[0] == "codes 120 0 80 0 68 27", lines
        assert message_lines(browser) == [], message_lines(browser)
        print("VGAFX_KEYS from the address:", lines[0])

    finally:
        browser.close()


def check_columns(rgb):
    for column, colour in ((319, b"\xff\0\0"), (0, b"\0\0\xff"), (160, bytes((130, 130, 125)))):
        got = rgb[3 * column:3 * column + 3]
        assert got == colour, f"column {column} shows {tuple(got)}, not {tuple(colour)}"


CASES = {f.__name__: f for f in (same_bytes, console, live, hidden, keys, loading_key, png_save,
                                 screen_files, key_codes, restart, page_extras, touch, geometry, real_scale, bad_setting, memory,
                                 cannot_run, site, classic, examples)}


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in CASES:
        sys.exit(__doc__)
    case, page_folder, pixshow = sys.argv[1:4]
    pictures = sys.argv[4] if len(sys.argv) > 4 else None
    if devtools.find_chromium() is None:
        harness.skip("no chromium to open the page in")
    if not os.path.exists(os.path.join(page_folder, "pixshow.wasm")):
        harness.skip(f"no page built in {page_folder}")
    CASES[case](Context(page_folder, pixshow, pictures))


if __name__ == "__main__":
    main()
