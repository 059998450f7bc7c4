// The ideal model: what each drawing call paints, written from the shapes' geometry rather than
// from the library's loops, for every 16-bit argument. A line is the nearest pixel to the ideal
// line at every step along the longer axis; a circle point is an exact integer square root;
// spans, outlines and bars are rectangles of columns and rows. Everything is clipped to the
// screen, and all arithmetic is 64-bit.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "models/screen.h"

namespace model {

inline void pixel(Screen& s, int64_t x, int64_t y, uint8_t color) {
    s.set(x, y, color);
}

// The pixels of a line from (x, y) to (x2, y2) in drawing order. Step k of m along the longer
// axis (the vertical one when both are equal) sits nearest to the ideal line: the minor offset
// is k * n / m rounded, and an exact half rounds towards the end point.
inline std::vector<Point> linePoints(int64_t x, int64_t y, int64_t x2, int64_t y2) {
    const int64_t u = x2 - x;
    const int64_t v = y2 - y;
    const bool horizontal = std::abs(u) > std::abs(v);
    const int64_t m = horizontal ? std::abs(u) : std::abs(v);
    const int64_t n = horizontal ? std::abs(v) : std::abs(u);
    const int64_t sx = (u > 0) - (u < 0);
    const int64_t sy = (v > 0) - (v < 0);
    std::vector<Point> points;
    points.reserve(static_cast<size_t>(m + 1));
    for (int64_t k = 0; k <= m; ++k) {
        const int64_t minor = m == 0 ? 0 : (2 * k * n + m) / (2 * m);
        const int64_t px = horizontal ? x + sx * k : x + sx * minor;
        const int64_t py = horizontal ? y + sy * minor : y + sy * k;
        points.push_back({static_cast<int>(px), static_cast<int>(py)});
    }
    return points;
}

inline void line(Screen& s, int64_t x, int64_t y, int64_t x2, int64_t y2, uint8_t color) {
    for (const Point& p : linePoints(x, y, x2, y2))
        s.set(p.x, p.y, color);
}

// Columns x ... x + width - 1 of row y; nothing for a width of 0 or less.
inline void span(Screen& s, int64_t x, int64_t y, int64_t width, uint8_t color) {
    if (width > 0) s.fill(x, y, x + width - 1, y, color);
}

// Top and bottom edges over columns x ... x + width - 1; sides over rows y ... y + height at
// columns x and x + width.
inline void rect(Screen& s, int64_t x, int64_t y, int64_t width, int64_t height, uint8_t color) {
    span(s, x, y, width, color);
    span(s, x, y + height, width, color);
    s.fill(x, y, x, y + height, color);
    s.fill(x + width, y, x + width, y + height, color);
}

// Columns x ... x + width - 1, rows y ... y + height - 1.
inline void bar(Screen& s, int64_t x, int64_t y, int64_t width, int64_t height, uint8_t color) {
    if (width > 0 && height > 0) s.fill(x, y, x + width - 1, y + height - 1, color);
}

// Largest c with c * c <= value (value >= 0), by bisection on integers.
inline int64_t isqrt(int64_t value) {
    int64_t lo = 0;
    int64_t hi = value + 1;  // lo * lo <= value < hi * hi
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (mid * mid <= value) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// The last step of the eighth walked: radius * 0.707107 truncated towards zero, in integers.
inline int64_t circleLastStep(int64_t radius) {
    return radius * 707107 / 1000000;  // integer division truncates toward zero
}

// Offsets from the centre of every point of a circle outline: for each step a from 0 to the last
// step, the point (a, isqrt(r^2 - a^2)) and its seven mirror images.
inline std::vector<Point> circleOffsets(int64_t radius) {
    std::vector<Point> points;
    const int64_t r2 = radius * radius;
    for (int64_t a = 0; a <= circleLastStep(radius); ++a) {
        const auto i = static_cast<int>(a);
        const auto c = static_cast<int>(isqrt(r2 - a * a));
        for (const Point p : {Point{i, c}, Point{c, i}}) {
            for (const int fx : {1, -1}) {
                for (const int fy : {1, -1})
                    points.push_back({fx * p.x, fy * p.y});
            }
        }
    }
    return points;
}

inline void circle(Screen& s, int64_t x, int64_t y, int64_t radius, uint8_t color) {
    for (const Point& p : circleOffsets(radius))
        s.set(x + p.x, y + p.y, color);
}

}  // namespace model
