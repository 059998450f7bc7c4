#!/usr/bin/env python3
"""The demo's web page in headless Chromium, served on 127.0.0.1 as a plain static host serves
it, compared with the host build of the same sources.

usage: page_test.py CASE PAGE_FOLDER HOST_PIXSHOW [PICTURE_FOLDER]

CASE is one of the functions named in CASES below."""

import base64
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "displays"))
import devtools  # noqa: E402
import harness  # noqa: E402
import launch  # noqa: E402

RUNNING = "Module.vgafxPage && Module.vgafxPage.frames > 0"
ENDED = "Module.vgafxPage.ended === true"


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
    return page_bytes(browser, "Module.HEAPU8.subarray(Module._vgafx_segment_address(), "
                               "Module._vgafx_segment_address() + 64000)")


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


class Context:
    def __init__(self, page_folder, pixshow, pictures):
        self.pixshow = pixshow
        self.pictures = pictures
        self.server = devtools.Server(page_folder)
        self.page_folder = page_folder
        self.reference = harness.Reference(pixshow)
        self.chromium = devtools.find_chromium()

    def browser(self, **options):
        return devtools.Browser(self.chromium, **options)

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
    """While the demo runs, frames keep reaching the canvas and the browser keeps painting, and
    the page answers script calls promptly."""
    browser = ctx.browser()
    try:
        browser.open(ctx.url())
        browser.wait_for(RUNNING, 20)
        browser.evaluate("""(() => {
            window.painted = 0;
            const count = () => { ++window.painted; requestAnimationFrame(count); };
            requestAnimationFrame(count);
        })()""")
        start_frames = browser.evaluate("Module.vgafxPage.frames")
        start = time.monotonic()
        slowest = 0.0
        while time.monotonic() - start < 2.0:
            asked = time.monotonic()
            browser.evaluate("1 + 1")
            slowest = max(slowest, time.monotonic() - asked)
            time.sleep(0.02)
        seconds = time.monotonic() - start
        frames = browser.evaluate("Module.vgafxPage.frames") - start_frames
        painted = browser.evaluate("window.painted")
        print(f"{frames / seconds:.1f} frames/s drawn, {painted / seconds:.1f} painted, "
              f"slowest script answer {slowest * 1000:.1f} ms")
        assert frames / seconds >= 30, "fewer than 30 frames a second reach the canvas"
        assert painted / seconds >= 30, "the browser paints fewer than 30 frames a second"
        assert slowest < 0.1, "a script call waited 100 ms or more"
        assert not browser.evaluate("Module.vgafxPage.ended")
        if ctx.pictures:  # the page as a visitor sees it, for the README
            with open(os.path.join(ctx.pictures, "pixshow-web.png"), "wb") as f:
                f.write(browser.screenshot())
    finally:
        browser.close()


def frame_rate(browser, seconds=1.5):
    start, frames = time.monotonic(), browser.evaluate("Module.vgafxPage.frames")
    time.sleep(seconds)
    return (browser.evaluate("Module.vgafxPage.frames") - frames) / (time.monotonic() - start)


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
        behind = frame_rate(browser, 3)
        browser.bring_to_front()
        browser.wait_for("!document.hidden", 5)
        front = frame_rate(browser)
        print(f"{behind:.1f} frames/s in a background tab, {front:.1f} when shown again")
        assert behind <= 5, "the demo runs at full speed in a background tab"
        assert front >= 30, "the demo did not pick up again when its tab was shown"
        assert not browser.evaluate("Module.vgafxPage.ended")
    finally:
        browser.close()


def keys(ctx):
    """Modifier and lock keys alone are no key; F11 turns fullscreen on and off and F12 saves
    numbered pictures named after the program, neither ending the demo; any other key ends it,
    as does a click or a tap on the picture."""
    downloads = tempfile.mkdtemp(prefix="vgafx-downloads-")
    browser = ctx.browser(downloads=downloads)
    try:
        browser.open(ctx.url())
        browser.wait_for(RUNNING, 20)
        for key, code, key_code in (("Shift", "ShiftLeft", 16), ("Control", "ControlLeft", 17),
                                    ("Alt", "AltLeft", 18), ("Meta", "MetaLeft", 91),
                                    ("CapsLock", "CapsLock", 20), ("NumLock", "NumLock", 144)):
            browser.key(key, code, key_code)
        fullscreen = "String(document.fullscreenElement && document.fullscreenElement.id)"
        browser.key("F11", "F11", 122)
        browser.wait_for(f"{fullscreen} === 'stage'", 5)
        browser.key("F11", "F11", 122)
        browser.wait_for(f"{fullscreen} === 'null'", 5)
        browser.key("F12", "F12", 123)
        browser.key("F12", "F12", 123)
        saved = [os.path.join(downloads, f"pixshow_000{n}.png") for n in (1, 2)]
        harness.wait_for(lambda: all(os.path.exists(p) for p in saved), 10)
        for path in saved:
            assert os.path.exists(path), f"F12 saved no {os.path.basename(path)}"
            with open(path, "rb") as f:
                width, height, _ = harness.read_rgb_png(f.read())
            assert (width, height) == (320, 200), (width, height)
        frames = browser.evaluate("Module.vgafxPage.frames")
        harness.wait_for(lambda: browser.evaluate("Module.vgafxPage.frames") > frames + 10, 5)
        assert not browser.evaluate("Module.vgafxPage.ended"), "a modifier, F11 or F12 ended it"
        # The Save button saves the next picture and gives the focus back, so that Enter then is
        # a key for the demo, not another press of the button.
        x, y = browser.evaluate("(() => { const r = document.getElementById('save')"
                                ".getBoundingClientRect(); return [r.x + r.width / 2, "
                                "r.y + r.height / 2]; })()")
        browser.click(x, y)
        third = os.path.join(downloads, "pixshow_0003.png")
        assert harness.wait_for(lambda: os.path.exists(third), 10), "the Save button saved nothing"
        assert not browser.evaluate("Module.vgafxPage.ended"), "the Save button ended the demo"
        browser.key("Enter", "Enter", 13, text="\r")
        browser.wait_for(ENDED, 5)
        assert console_text(browser) == harness.BANNER
        time.sleep(1)
        assert not os.path.exists(os.path.join(downloads, "pixshow_0004.png")), \
            "Enter after the Save button pressed the button again"

        # VGAFX_NAME names the program, as on the host: the page's title and the saved screens.
        browser.open(ctx.url("VGAFX_NAME=mine"))
        browser.wait_for(RUNNING, 20)
        assert browser.evaluate("document.title") == "MINE"
        browser.key("F12", "F12", 123)
        mine = os.path.join(downloads, "mine_0001.png")
        assert harness.wait_for(lambda: os.path.exists(mine), 10), "F12 saved no mine_0001.png"

        for press in (browser.click, browser.tap):
            browser.open(ctx.url())
            browser.wait_for(RUNNING, 20)
            box = browser.evaluate("(() => { const r = document.getElementById('screen')"
                                   ".getBoundingClientRect(); return [r.x, r.y, r.width, "
                                   "r.height]; })()")
            press(box[0] + box[2] / 2, box[1] + box[3] / 2)
            browser.wait_for(ENDED, 5)
            assert console_text(browser) == harness.BANNER
        print("modifiers, F11 and F12 leave it running, F11 went fullscreen and back, F12 saved "
              "two numbered pictures and the Save button a third, a key, a click and a tap end it")
    finally:
        browser.close()
        shutil.rmtree(downloads, ignore_errors=True)


def picture_check(width, rgb, box, screen, palette, stage_height):
    """Faults of the picture in a screenshot: the 320 x 200 screen in `box` (device pixels) with
    every row exactly box height / 200 device rows thick, each device pixel the colour of the
    screen pixel under it (one column either side, for the rounding of a fractional horizontal
    scale), black everywhere else above the page's bar."""
    x0, y0, w, h = box
    thickness = h // 200
    assert thickness * 200 == h, f"picture {h} device rows high: rows are not equally thick"
    colours = [bytes(c) for c in palette]
    black = b"\0\0\0"
    faults = []
    for y in range(stage_height):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            got = row[x * 3:x * 3 + 3]
            if y0 <= y < y0 + h and x0 <= x < x0 + w:
                sy = (y - y0) // thickness
                sx = (x - x0) * 320 // w
                near = {screen[sy * 320 + c] for c in (sx - 1, sx, sx + 1) if 0 <= c < 320}
                if got not in {colours[i] for i in near}:
                    faults.append(f"({x}, {y}) is {tuple(got)}, not screen pixel ({sx}, {sy})")
            elif got != black:
                faults.append(f"({x}, {y}) outside the picture is {tuple(got)}, not black")
            if len(faults) >= 10:
                return faults
    return faults


def geometry(ctx):
    """At two sizes and device pixel ratios 1 and 2, and after each resize, the picture is 4:3
    (or square pixels when asked), every row equally thick, only palette colours (no smoothing),
    centred on black."""
    browser = ctx.browser()
    try:
        # One pass a second: the screen holds still between the canvas read and the capture.
        for query, shapes in (("VGAFX_SPEED=1", ((800, 600, 1), (800, 600, 2), (640, 900, 1),
                                                 (640, 900, 2))),
                              ("VGAFX_SPEED=1&VGAFX_ASPECT=square", ((800, 600, 2),))):
            browser.open(ctx.url(query))
            browser.wait_for(RUNNING, 20)
            square = "square" in query
            for width, height, scale in shapes:
                browser.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                             deviceScaleFactor=scale, mobile=False)
                harness.retry(lambda: check_shot(ctx, browser, width * scale, square,
                                                 f"{query} {width} x {height} at {scale}x"), 10)
    finally:
        browser.close()


def check_shot(ctx, browser, device_width, square, label):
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
        assert w * 200 == h * 320 and h % 200 == 0, f"{label}: {w} x {h} is no whole scale"
    else:
        # Within one CSS pixel of 4:3: the width is kept to whole CSS pixels.
        assert abs(w * 3 - h * 4) <= 3 * ratio, f"{label}: {w} x {h} is not 4:3"
    stage_height = int(stage)
    assert abs(x0 * 2 + w - shot_width) <= 2 * ratio and abs(y0 * 2 + h - stage_height) <= 2 * ratio, \
        f"{label}: picture {box} is not centred in {shot_width} x {stage_height}"
    # The screen the canvas shows, as indices: the canvas colours back through the palette.
    index_of = {}
    for i, c in reversed(list(enumerate(ctx.reference.palette))):
        index_of[bytes(c)] = i
    screen = bytes(index_of[before[i:i + 3]] for i in range(0, len(before), 3))
    faults = picture_check(shot_width, rgb, box, screen, ctx.reference.palette, stage_height)
    if faults:
        path = os.path.join(tempfile.gettempdir(), f"vgafx-web-{shot_width}.png")
        harness.write_rgb_png(path, shot_width, shot_height, rgb)
        raise AssertionError(f"{label}: " + "; ".join(faults) + f" (screenshot: {path})")
    print(f"{label}: picture {w} x {h} at ({x0}, {y0}), rows {h // 200} device pixels thick")


def bad_setting(ctx):
    """A value that does not parse gets the host's own one-line message in the page, a setting
    with no meaning in a page gets one line, and the demo runs on until a key."""
    _, host_message = host_run(ctx.pixshow, VGAFX_SPEED="fast", VGAFX_KEY_AFTER=1)
    browser = ctx.browser()
    try:
        browser.open(ctx.url("VGAFX_SPEED=fast&VGAFX_DUMP=screen.bin&VGAFX_TERMINAL=kitty"
                             "&VGAFX_RECORD_MB=5"))
        browser.wait_for(RUNNING, 20)
        lines = message_lines(browser)
        assert len(lines) == 4, lines
        assert lines[0] == host_message.rstrip("\n"), (lines[0], host_message)
        for line, name in zip(lines[1:], ("VGAFX_TERMINAL", "VGAFX_DUMP", "VGAFX_RECORD_MB")):
            assert line.startswith(f"vgafx: {name} is ignored in a web page"), line
        frames = browser.evaluate("Module.vgafxPage.frames")
        harness.wait_for(lambda: browser.evaluate("Module.vgafxPage.frames") > frames + 10, 5)
        assert not browser.evaluate("Module.vgafxPage.ended"), "the demo did not run on"
        browser.key("Enter", "Enter", 13)
        browser.wait_for(ENDED, 5)
        assert console_text(browser) == harness.BANNER
        print("messages:", *lines, sep="\n  ")
    finally:
        browser.close()


def memory(ctx):
    """Neither the WebAssembly heap nor the page's JavaScript heap grows over 10^6 passes."""
    browser = ctx.browser()
    try:
        browser.page("HeapProfiler.enable")

        def heaps():
            browser.page("HeapProfiler.collectGarbage")
            js = browser.page("Runtime.getHeapUsage")["usedSize"]
            return (browser.evaluate("Module._vgafx_heap_in_use()"),
                    browser.evaluate("Module.HEAPU8.length"), js)

        browser.open(ctx.url("VGAFX_KEY_AFTER=1000000"))
        browser.wait_for("Module.vgafxPage && Module.vgafxPage.frames >= 3", 20)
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
    """A page that cannot run says why: opened from file://, without WebAssembly, without its
    script."""
    browser = ctx.browser()
    notice = "document.getElementById('notice')"
    try:
        browser.open("file://" + os.path.abspath(os.path.join(ctx.page_folder, "pixshow.html")))
        browser.wait_for(f"{notice}.textContent.includes('file://')", 10)
        assert browser.evaluate(f"!{notice}.hidden")
        print("file://:", browser.evaluate(f"{notice}.textContent"))
    finally:
        browser.close()

    browser = ctx.browser()
    try:
        # A browser without WebAssembly, as some locked-down ones are.
        browser.page("Page.addScriptToEvaluateOnNewDocument", source="delete window.WebAssembly")
        browser.open(ctx.url())
        browser.wait_for(f"{notice}.textContent.includes('WebAssembly')", 10)
        assert browser.evaluate("typeof WebAssembly") == "undefined"
        print("no WebAssembly:", browser.evaluate(f"{notice}.textContent"))
    finally:
        browser.close()

    folder = tempfile.mkdtemp(prefix="vgafx-page-")
    shutil.copy(os.path.join(ctx.page_folder, "pixshow.html"), folder)
    server = devtools.Server(folder)
    browser = ctx.browser()
    try:
        browser.open(server.url + "pixshow.html")
        browser.wait_for(f"{notice}.textContent.includes('pixshow.js')", 10)
        print("no script:", browser.evaluate(f"{notice}.textContent"))
    finally:
        browser.close()
        server.close()
        shutil.rmtree(folder, ignore_errors=True)


CASES = {f.__name__: f for f in (same_bytes, console, live, hidden, keys, geometry,
                                 bad_setting, memory, cannot_run)}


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
