// vgafx.h, plain: the same functions written the straightforward way, step by step as the
// classic 16-bit routines describe them, with a floating-point multiply and square root in the
// circle. PLAIN.COM is the demo built against this header, the yardstick for PIXSHOW.COM's
// speed; it is correct for the demo's arguments only (on-screen positions, sizes below 50).
#pragma once

#include <cmath>
#include <cstdint>

#include <pc.h>

// Start offset of each row, y * 320, valid only after initVgafx has run; putPixel and the odd last
// byte of horizLine look it up. The entries are unsigned because the last one, 199 * 320 = 63680,
// does not fit a signed 16-bit value.
inline uint16_t offsetTable[200];

inline void initVgafx() {
    pc::setVideoMode(0x13);
    for (int16_t i = 0; i < 200; ++i)
        offsetTable[i] = static_cast<uint16_t>(i * 320);
}

inline void closeVgafx() {
    pc::setVideoMode(0x03);
}

inline void putPixel(int16_t x, int16_t y, uint8_t color) {
    // Has to come before the lookup, since a y outside 0 ... 199 would index past the table.
    if (x < 0 || x > 319 || y < 0 || y > 199) return;
    pc::storeByte(static_cast<uint16_t>(offsetTable[y] + x), color);
}

inline int16_t SGN(int16_t aa) {
    return aa > 0 ? 1 : aa < 0 ? -1 : 0;
}

inline int16_t magnitude(int16_t a) {
    return static_cast<int16_t>(a < 0 ? -a : a);
}

inline void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
    const auto u = static_cast<int16_t>(x2 - x);
    const auto v = static_cast<int16_t>(y2 - y);
    const int16_t d1x = SGN(u);
    const int16_t d1y = SGN(v);
    int16_t d2x = SGN(u);
    int16_t d2y = 0;
    int16_t m = magnitude(u);
    int16_t n = magnitude(v);
    // d1 is the diagonal step and d2 the straight one; m holds the longer extent and n the
    // shorter, so a line at least as tall as it is wide swaps them and steps straight in y.
    if (m <= n) {
        d2x = 0;
        d2y = SGN(v);
        m = magnitude(v);
        n = magnitude(u);
    }
    // Starting at half of m centres the diagonal steps. From (0,0) to (4,2), m = 4, n = 2 and s =
    // 2 give (0,0), (1,1), (2,1), (3,2), (4,2).
    auto s = static_cast<int16_t>(m >> 1);
    // Draws m + 1 pixels, both ends included, so a line of no length still sets one pixel.
    for (int16_t i = 0; i <= m; ++i) {
        putPixel(x, y, color);
        s = static_cast<int16_t>(s + n);
        if (s < m) {
            x = static_cast<int16_t>(x + d2x);
            y = static_cast<int16_t>(y + d2y);
        } else {
            s = static_cast<int16_t>(s - m);
            x = static_cast<int16_t>(x + d1x);
            y = static_cast<int16_t>(y + d1y);
        }
    }
}

inline void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
    if (y < 0 || y > 199) return;
    // Cuts at the right edge only: x = 300 with width 30 leaves w = 20. The start x must already
    // be on the screen.
    const auto w = static_cast<uint16_t>(static_cast<int16_t>(x + width) > 320 ? 320 - x : width);
    const auto j = static_cast<int16_t>(w >> 1);
    const auto c = static_cast<uint16_t>(color | (color << 8));
    for (int16_t i = 0; i < j; ++i)
        pc::storeWord(static_cast<uint16_t>(y * 320 + x + 2 * i), c);
    // The words cover an even number of pixels. Width 7 stores words at 0, 2 and 4, and this byte
    // at 6.
    if (w & 1) pc::storeByte(static_cast<uint16_t>(offsetTable[y] + x + w - 1), color);
}

inline void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    const auto bottom = static_cast<int16_t>(y + height);
    // The right side stands one column past the spans' last pixel: x = 0 and width 10 give spans
    // over 0 ... 9 and a side at 10, whose line also sets the two right corners.
    const auto right = static_cast<int16_t>(x + width);
    horizLine(x, y, width, color);
    horizLine(x, bottom, width, color);
    drawLine(x, y, x, bottom, color);
    drawLine(right, y, right, bottom, color);
}

inline void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    for (int16_t i = 0; i < height; ++i)
        horizLine(x, static_cast<int16_t>(y + i), width, color);
}

inline void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
    // One eighth of the circle, up to 45 degrees, is computed and mirrored eight ways. Radius 10
    // gives xl = 7, and i = 6 gives c = sqrt(100 - 36) = 8.
    const auto xl = static_cast<int16_t>(radius * 0.707107);
    const auto rd2 = static_cast<uint32_t>(int32_t{radius} * radius);
    for (int16_t i = 0; i <= xl; ++i) {
        const auto c = static_cast<int16_t>(std::sqrt(static_cast<double>(rd2 - int32_t{i} * i)));
        putPixel(static_cast<int16_t>(x + i), static_cast<int16_t>(y - c), color);
        putPixel(static_cast<int16_t>(x + c), static_cast<int16_t>(y - i), color);
        putPixel(static_cast<int16_t>(x + i), static_cast<int16_t>(y + c), color);
        putPixel(static_cast<int16_t>(x + c), static_cast<int16_t>(y + i), color);
        putPixel(static_cast<int16_t>(x - i), static_cast<int16_t>(y - c), color);
        putPixel(static_cast<int16_t>(x - c), static_cast<int16_t>(y - i), color);
        putPixel(static_cast<int16_t>(x - i), static_cast<int16_t>(y + c), color);
        putPixel(static_cast<int16_t>(x - c), static_cast<int16_t>(y + i), color);
    }
}
