// vgafx.h: a tiny graphics library for the VGA 320 x 200, 256-colour mode (mode 13h).
//
// One header of free functions; include it anywhere, in as many translation units as you like.
// It reaches the machine through three primitives of <pc.h> only:
//   pc::setVideoMode(mode)        BIOS video service, INT 10h AH=00h (13h = graphics, 03h = text)
//   pc::storeByte(offset, value)  byte store into segment A000h
//   pc::storeWord(offset, value)  16-bit little-endian store into segment A000h
//
// Memory layout: pixel (x, y) is the byte at offset offsetTable[y] + x of segment A000h, 320 bytes
// a row, 200 rows, 64000 bytes in all; x grows to the right, y downwards from (0, 0) at the top
// left. The library writes the framebuffer and never reads it back; it never sets the palette.
//
// Coordinates, sizes and radii are signed 16-bit, colours unsigned 8-bit. Every function accepts
// every value of its arguments: what falls off the screen is dropped, nothing is written outside
// the 64000 bytes of the screen, and all work is bounded. Within the ranges that on-screen drawing
// uses (positions on the screen, differences up to 16384, sizes that keep x + width and
// y + height inside 16 bits) the pixels are those of the classic 16-bit routines, to the pixel.
#pragma once

#include <cmath>
#include <cstdint>

#include <pc.h>

// Start of every screen row in the framebuffer: entry y holds y * 320. All zero until initVgafx.
inline uint16_t offsetTable[200];

namespace vgafx_detail {

inline constexpr int32_t kWidth = 320;
inline constexpr int32_t kHeight = 200;

static_assert(uint32_t{kWidth} * kHeight <= UINT16_MAX + 1u, "the screen fits a 16-bit offset");

// Sets one pixel if it lies on the screen. Takes 32-bit coordinates so that callers can pass
// values that have run past the 16-bit range without wrapping them back onto the screen.
inline void plot(int32_t x, int32_t y, uint8_t color) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    pc::storeByte(static_cast<uint16_t>(offsetTable[y] + x), color);
}

// Error-term line from (x, y) to (x2, y2), both ends included, stepping along the longer axis.
// With 32-bit arithmetic every pair of 16-bit end points works: |u|, |v| <= 65535 and the error
// term stays below 2m, so nothing wraps and the loop runs at most 65536 times.
inline void line(int32_t x, int32_t y, int32_t x2, int32_t y2, uint8_t color) {
    const int32_t u = x2 - x;
    const int32_t v = y2 - y;
    const int32_t d1x = (u > 0) - (u < 0);
    const int32_t d1y = (v > 0) - (v < 0);
    int32_t d2x = d1x;
    int32_t d2y = 0;
    int32_t m = u < 0 ? -u : u;
    int32_t n = v < 0 ? -v : v;
    if (m <= n) {  // equal lengths count as mainly vertical
        d2x = 0;
        d2y = d1y;
        const int32_t t = m;
        m = n;
        n = t;
    }
    int32_t s = m >> 1;
    for (int32_t i = 0; i <= m; ++i) {
        plot(x, y, color);
        s += n;
        if (s < m) {
            x += d2x;
            y += d2y;
        } else {
            s -= m;
            x += d1x;
            y += d1y;
        }
    }
}

// Fills `width` pixels of row y from column x to the right, two pixels per 16-bit store and one
// byte store for an odd last pixel, whose row start comes from offsetTable. The span is clipped
// to the screen on every side in 32-bit arithmetic; an empty or negative width draws nothing.
inline void span(int32_t x, int32_t y, int32_t width, uint8_t color) {
    if (y < 0 || y >= kHeight || width <= 0) return;
    int32_t first = x;
    int32_t end = x + width;  // one past the last column
    if (first < 0) first = 0;
    if (end > kWidth) end = kWidth;
    if (first >= end) return;
    const auto w = static_cast<uint16_t>(end - first);
    const uint16_t j = w >> 1;
    const auto c = static_cast<uint16_t>(color | (color << 8));
    const auto rowStart = static_cast<uint16_t>(y * kWidth + first);
    for (uint16_t i = 0; i < j; ++i) {
        pc::storeWord(static_cast<uint16_t>(rowStart + 2 * i), c);
    }
    if (w & 1) pc::storeByte(static_cast<uint16_t>(offsetTable[y] + first + w - 1), color);
}

}  // namespace vgafx_detail

// Enters mode 13h (INT 10h AH=00h AL=13h: a cleared screen in the default palette) and fills
// offsetTable with the start of every row.
inline void initVgafx() {
    pc::setVideoMode(0x13);
    for (uint16_t i = 0; i < 200; ++i) offsetTable[i] = static_cast<uint16_t>(i * 320);
}

// Returns to the 80 x 25 colour text mode (INT 10h AH=00h AL=03h). offsetTable stays as it is.
inline void closeVgafx() { pc::setVideoMode(0x03); }

// Paints pixel (x, y); a pixel off the screen (x outside 0 ... 319, y outside 0 ... 199) is dropped.
inline void putPixel(int16_t x, int16_t y, uint8_t color) { vgafx_detail::plot(x, y, color); }

// The sign of aa: 1, -1 or 0.
inline int16_t SGN(int16_t aa) { return static_cast<int16_t>((aa > 0) - (aa < 0)); }

// Paints max(|x2 - x|, |y2 - y|) + 1 pixels from (x, y) to (x2, y2), both end points included,
// one per step along the longer axis (equal lengths step vertically); the pixel set depends on
// the direction of drawing. Each pixel is clipped on its own.
inline void drawLine(int16_t x, int16_t y, int16_t x2, int16_t y2, uint8_t color) {
    vgafx_detail::line(x, y, x2, y2, color);
}

// Paints columns x ... x + width - 1 of row y, clipped to the screen; width 0 or less paints
// nothing, and a row off the screen is skipped whole.
inline void horizLine(int16_t x, int16_t y, int16_t width, uint8_t color) {
    vgafx_detail::span(x, y, width, color);
}

// Paints the outline with corners (x, y) and (x + width, y + height): top and bottom edges over
// columns x ... x + width - 1, left and right sides over rows y ... y + height. Unclipped it is
// width + 1 by |height| + 1 pixels; a negative height reaches upwards, and a width of 0 or less
// paints only the two sides, at columns x and x + width. Clipped to the screen.
inline void drawRect(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    const int32_t bottom = int32_t{y} + height;
    const int32_t right = int32_t{x} + width;
    vgafx_detail::span(x, y, width, color);
    vgafx_detail::span(x, bottom, width, color);
    vgafx_detail::line(x, y, x, bottom, color);
    vgafx_detail::line(right, y, right, bottom, color);
}

// Paints the filled block of columns x ... x + width - 1 and rows y ... y + height - 1: width by
// height pixels, one row and column fewer than drawRect's outline. Clipped to the screen; a width
// or height of 0 or less paints nothing.
inline void drawBar(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    // Only rows that lie on the screen are visited, so the work is bounded by the screen.
    int32_t top = y;
    int32_t end = int32_t{y} + height;
    if (top < 0) top = 0;
    if (end > vgafx_detail::kHeight) end = vgafx_detail::kHeight;
    for (int32_t row = top; row < end; ++row) vgafx_detail::span(x, row, width, color);
}

// Paints the outline of the circle of the given radius around (x, y): one eighth is walked from
// the vertical axis to about 45 degrees, the other coordinate is the truncated square root (so
// every point lies on or just inside the true circle), and each point is mirrored eight ways and
// clipped on its own. Radius 0 paints the centre; radius -1 paints what radius 1 paints; radius
// -2 or less paints nothing.
inline void drawCircle(int16_t x, int16_t y, int16_t radius, uint8_t color) {
    const auto xl = static_cast<int32_t>(radius * 0.707107);
    const auto rd2 = static_cast<uint32_t>(int32_t{radius} * radius);
    for (int32_t i = 0; i <= xl; ++i) {
        const uint32_t square = rd2 - static_cast<uint32_t>(i * i);
        const auto c = static_cast<int32_t>(std::sqrt(static_cast<double>(square)));
        // Mirrored coordinates are 32-bit, so a circle near the 16-bit limits never wraps a
        // point onto the far side of the coordinate range.
        vgafx_detail::plot(x + i, y - c, color);
        vgafx_detail::plot(x + c, y - i, color);
        vgafx_detail::plot(x + i, y + c, color);
        vgafx_detail::plot(x + c, y + i, color);
        vgafx_detail::plot(x - i, y - c, color);
        vgafx_detail::plot(x - c, y - i, color);
        vgafx_detail::plot(x - i, y + c, color);
        vgafx_detail::plot(x - c, y + i, color);
    }
}
