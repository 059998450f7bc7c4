"""Shared pieces of the Python tests: the PASS/FAIL loop, a temporary folder, the banner, running
the demo headless for reference screens, reading PNG and xwd pictures, and the exit code that
tells CTest a test was skipped."""

import atexit
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import launch

SKIP = 77

# The demo's closing banner, from the file the C++ tests read too.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kit", "banner.txt"),
          encoding="ascii") as _banner:
    BANNER = _banner.read()


def run_cases(cases, skipped=()):
    """Runs each (name, function) of `cases`, printing PASS or FAIL with the reason for each and
    a count at the end; `skipped` names cases left out, and why. Gives the exit status."""
    failures = 0
    for name, case in cases:
        try:
            case()
            print(f"PASS {name}")
        except (AssertionError, subprocess.SubprocessError) as e:
            failures += 1
            print(f"FAIL {name}: {e}")
    for reason in skipped:
        print(f"SKIPPED {reason}")
    print(f"{len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


def start_xvfb(width=1024, height=768):
    """A virtual X server of the given size, on a display number of its own choosing:
    (process, DISPLAY). Skips the test when it does not start."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                               f"{width}x{height}x24", "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        server.wait()
        skip("Xvfb did not start")
    return server, ":" + number


def temp_folder(what):
    """A fresh folder for one test's files, removed when the test ends. Its name has a space in
    it, so that every path handed to the program has one too."""
    folder = tempfile.mkdtemp(prefix=f"vgafx {what} ")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    return folder


def skip(reason):
    print(f"SKIPPED: {reason}")
    sys.exit(SKIP)


def need_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        skip("not installed: " + ", ".join(missing))


def wait_for(condition, timeout, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def retry(check, timeout):
    """Calls check until it stops failing (a picture may take a moment to settle); the last
    failure stands when it never does."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return check()
        except AssertionError:
            if time.monotonic() >= deadline:
                raise
            time.sleep(0.1)


# --- PNG -------------------------------------------------------------------------------------

def png_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def read_png(data):
    """(width, height, channels, palette or None, pixel bytes) of a non-interlaced 8-bit PNG:
    indexed (1 channel), RGB (3) or RGBA (4)."""
    header = palette = None
    compressed = b""
    for kind, body in png_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour_type, _, _, interlace = header
    channels = {3: 1, 2: 3, 6: 4}.get(colour_type)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"not an 8-bit indexed, RGB or RGBA PNG: {header}")
    stride = width * channels
    raw = zlib.decompress(compressed)
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, palette, b"".join(rows)


def read_indexed_png(path):
    """(width, height, palette as [(r, g, b)], indices as bytes) of an 8-bit palette PNG."""
    with open(path, "rb") as f:
        width, height, channels, palette, pixels = read_png(f.read())
    if channels != 1:
        raise ValueError(f"{path} is not an indexed PNG")
    return width, height, palette, pixels


def read_rgb_png(data):
    """(width, height, RGB bytes) of an 8-bit RGB or RGBA PNG; alpha is dropped."""
    width, height, channels, _, pixels = read_png(data)
    if channels == 1:
        raise ValueError("an indexed PNG, not an RGB one")
    if channels == 4:
        pixels = bytearray(pixels)
        del pixels[3::4]
    return width, height, bytes(pixels)


def write_rgb_png(path, width, height, rgb):
    """Writes rows of RGB bytes as a PNG, for a person to look at after a failure."""
    raw = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


# --- xwd -------------------------------------------------------------------------------------

def read_xwd(data):
    """(width, height, RGB bytes) of an xwd dump in ZPixmap format, 24 or 32 bits a pixel."""
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, ncolors = fields[14:17], fields[19]
    # A screen with a GL client on it (kitty) is dumped with 3 bytes a pixel.
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError("expected a ZPixmap of 24 or 32 bits a pixel")
    pixels = data[header_size + 12 * ncolors:]
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    step = bits_per_pixel // 8
    # Each channel is one whole byte of the pixel: which one follows from its mask and the byte
    # order, so whole rows are copied channel by channel.
    offsets = [shift // 8 if byte_order == 0 else step - 1 - shift // 8 for shift in shifts]
    if any(m != 0xFF << s for m, s in zip(masks, shifts)) or any(s % 8 for s in shifts):
        raise ValueError("expected channels of 8 bits")
    out = bytearray(width * height * 3)
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        base = y * width * 3
        for channel, offset in enumerate(offsets):
            out[base + channel:base + 3 * width:3] = line[offset::step]
    return width, height, bytes(out)


# --- reference screens -----------------------------------------------------------------------

class Reference:
    """Screens of the headless demo after N passes (the demo draws the same shapes every run)
    and the palette they are shown in."""

    def __init__(self, pixshow):
        self.pixshow = pixshow
        self.folder = temp_folder("reference")
        self.screens = {}
        png = os.path.join(self.folder, "palette.png")
        self._run(1, VGAFX_SCREENSHOT=png)
        self.palette = read_indexed_png(png)[2]

    def _run(self, passes, **files):
        launch.run(self.pixshow, check=True, VGAFX_DISPLAY="none", VGAFX_KEY_AFTER=passes, **files)

    def screen(self, passes):
        if passes not in self.screens:
            path = os.path.join(self.folder, f"{passes}.dump")
            self._run(passes, VGAFX_DUMP=path)
            with open(path, "rb") as f:
                self.screens[passes] = f.read()
        return self.screens[passes]

    def passes_of(self, screen, most=400):
        """The number of passes after which the demo's screen is `screen`, or None."""
        for n in range(1, most + 1):
            if self.screen(n) == screen:
                return n
        return None
