#!/usr/bin/env python3
"""Writes the seed corpus of the drawing-call fuzz harness into fuzz/corpus/.

Each seed is a sequence of 10-byte records: operation byte (bit 7: arguments folded near the
screen), four signed 16-bit little-endian arguments, colour."""
import os
import struct

# The operations in the harness's order: the shape kinds, then entering and leaving the mode.
PUT, LINE, CIRCLE, RECT, BAR, SPAN, INIT, CLOSE = range(8)
NEAR = 0x80
EMPTY_TABLE = 0x40  # with INIT: offsetTable emptied again, as before the first initVgafx


def call(op, a=0, b=0, c=0, d=0, color=0, near=False):
    if near:
        # The harness maps a raw value r to r % 768 - 224; pick r for the wanted value.
        a, b, c, d = ((v + 224) % 768 for v in (a, b, c, d))
        return struct.pack("<BHHHHB", op | NEAR, a, b, c, d, color)
    return struct.pack("<BhhhhB", op, a, b, c, d, color)


seeds = {
    # One pass of on-screen shapes of the kind the demo draws.
    "demo_pass": [call(PUT, 10, 20, color=7), call(LINE, 3, 4, 300, 190, color=12),
                  call(CIRCLE, 160, 100, 47, color=14), call(RECT, 10, 20, 5, 3, color=9),
                  call(BAR, 307, 165, 38, 34, color=200)],
    # Spans and bars across every edge, near the screen.
    "edges_near": [call(SPAN, -5, 10, 10, color=1, near=True),
                   call(SPAN, 300, 199, 30, color=2, near=True),
                   call(BAR, -10, -10, 20, 20, color=3, near=True),
                   call(RECT, 310, 190, 20, 20, color=4, near=True),
                   call(CIRCLE, 0, 0, 30, color=5, near=True),
                   call(CIRCLE, 319, 199, 1, color=6, near=True)],
    # The full 16-bit range.
    "extremes": [call(LINE, -32768, -32768, 32767, 32767, color=255),
                 call(LINE, 32767, -32768, -32768, 32767, color=254),
                 call(SPAN, 300, 10, 32767, color=253),
                 call(SPAN, -32768, 11, 32767, color=252),
                 call(BAR, 5, 190, 10, 32767, color=251),
                 call(RECT, 10, 32767, 5, -32768, color=250),
                 call(CIRCLE, 160, 32767, 32667, color=249),
                 call(CIRCLE, 32767, 32767, 32767, color=248),
                 call(CIRCLE, 160, 100, -32768, color=247)],
    # Circles cut by one edge or by two at a corner, the centre on the edge, just inside it, at
    # the last step's distance and halfway; then the same after emptying offsetTable.
    "circles_cut": [call(CIRCLE, 0, 100, 40, color=1), call(CIRCLE, 318, 60, 40, color=2),
                    call(CIRCLE, 200, 28, 40, color=3), call(CIRCLE, 90, 179, 40, color=4),
                    call(CIRCLE, 1, 1, 49, color=5), call(CIRCLE, 300, 190, 25, color=6),
                    call(CIRCLE, 34, 185, 49, color=7), call(CIRCLE, 319, 0, 99, color=8),
                    call(CIRCLE, 160, 0, 99, color=9), call(CIRCLE, 0, 99, 159, color=10),
                    call(INIT | EMPTY_TABLE), call(CIRCLE, 10, 100, 30, color=11),
                    call(CIRCLE, 300, 5, 20, color=12)],
    # Leaving and entering the mode between drawing calls.
    "modes": [call(BAR, 0, 0, 320, 200, color=1), call(CLOSE, -3), call(PUT, 5, 5, color=2),
              call(INIT), call(SPAN, 318, 199, 100, color=3), call(CLOSE, 7)],
    # Drawing while offsetTable is all zero: every pixel belongs on row 0.
    "before_init": [call(INIT | EMPTY_TABLE), call(LINE, 5, 5, 5, 0, color=1),
                    call(CIRCLE, 10, 10, 10, color=2), call(SPAN, 0, 5, 17, color=3),
                    call(SPAN, 0, 5, 15, color=4), call(BAR, 300, 150, 40, 60, color=5),
                    call(RECT, 20, 190, 30, 20, color=6), call(CIRCLE, 160, 100, 99, color=7),
                    call(LINE, 0, 199, 319, 0, color=8), call(INIT),
                    call(SPAN, 0, 5, 17, color=9)],
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
os.makedirs(here, exist_ok=True)
for name, records in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(b"".join(records))
