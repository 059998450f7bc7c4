// Exact models of what each drawing call paints, for every argument, written from the shapes'
// definitions rather than from the library's loops: 64-bit arithmetic, membership tests over the
// screen, exact rounding of the ideal line and an exact integer square root for circles.
// Shared by the extreme-argument tests and the fuzz harness.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace ideal {

inline constexpr int64_t kWidth = 320;
inline constexpr int64_t kHeight = 200;

// What the screen should hold: 320 x 200 colour indices, row by row. With `rowZero` it stands
// for the screen before initVgafx, whose all-zero offsetTable starts every row at offset 0: each
// pixel of an on-screen row lands on row 0 in its own column.
struct Canvas {
    std::array<uint8_t, kWidth * kHeight> bytes{};
    bool rowZero = false;

    void plot(int64_t x, int64_t y, uint8_t color) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            bytes[(rowZero ? 0 : y) * kWidth + x] = color;
    }
    // Every screen pixel with x0 <= x < x1 and y0 <= y < y1.
    void fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t color) {
        for (int64_t y = 0; y < kHeight; ++y) {
            for (int64_t x = 0; x < kWidth; ++x) {
                if (x >= x0 && x < x1 && y >= y0 && y < y1) plot(x, y, color);
            }
        }
    }
};

// putPixel: the one pixel, if it is on the screen.
inline void pixel(Canvas& c, int64_t x, int64_t y, uint8_t color) {
    c.plot(x, y, color);
}

// horizLine: columns x ... x + width - 1 of row y.
inline void span(Canvas& c, int64_t x, int64_t y, int64_t width, uint8_t color) {
    c.fill(x, y, x + width, y + 1, color);
}

// drawBar: columns x ... x + width - 1 of rows y ... y + height - 1.
inline void bar(Canvas& c, int64_t x, int64_t y, int64_t width, int64_t height, uint8_t color) {
    c.fill(x, y, x + width, y + height, color);
}

// drawLine: one pixel per step along the longer axis (equal lengths count as vertical); at step
// i of m the other coordinate is the ideal line's i * n / m rounded to nearest, halves rounded
// away from the start point.
inline void line(Canvas& c, int64_t x, int64_t y, int64_t x2, int64_t y2, uint8_t color) {
    const int64_t u = x2 - x;
    const int64_t v = y2 - y;
    const int64_t sx = (u > 0) - (u < 0);
    const int64_t sy = (v > 0) - (v < 0);
    const int64_t du = u < 0 ? -u : u;
    const int64_t dv = v < 0 ? -v : v;
    const bool vertical = du <= dv;
    const int64_t m = vertical ? dv : du;
    const int64_t n = vertical ? du : dv;
    if (m == 0) {
        c.plot(x, y, color);
        return;
    }
    for (int64_t i = 0; i <= m; ++i) {
        const int64_t minor = (2 * i * n + m) / (2 * m);  // floor(i * n / m + 1/2)
        if (vertical) {
            c.plot(x + sx * minor, y + sy * i, color);
        } else {
            c.plot(x + sx * i, y + sy * minor, color);
        }
    }
}

// drawRect: top and bottom edges over columns x ... x + width - 1, sides over rows y ... y +
// height.
inline void rect(Canvas& c, int64_t x, int64_t y, int64_t width, int64_t height, uint8_t color) {
    span(c, x, y, width, color);
    span(c, x, y + height, width, color);
    line(c, x, y, x, y + height, color);
    line(c, x + width, y, x + width, y + height, color);
}

// The largest s with s * s <= n.
inline int64_t isqrt(int64_t n) {
    auto s = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (s * s > n)
        --s;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

// drawCircle: for i = 0 ... trunc(0.707107 * radius), the points (+-i, +-c) and (+-c, +-i) around
// the centre, c = floor(sqrt(radius^2 - i^2)): on or just inside the true circle.
inline void circle(Canvas& c, int64_t x, int64_t y, int64_t radius, uint8_t color) {
    const int64_t last = radius * 707107 / 1000000;  // integer division truncates toward zero
    for (int64_t i = 0; i <= last; ++i) {
        const int64_t k = isqrt(radius * radius - i * i);
        for (const int64_t sx : {-1, 1}) {
            for (const int64_t sy : {-1, 1}) {
                c.plot(x + sx * i, y + sy * k, color);
                c.plot(x + sx * k, y + sy * i, color);
            }
        }
    }
}

}  // namespace ideal
