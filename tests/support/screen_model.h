// An independent model of what the shapes paint, for comparing whole screens.
//
// Each shape is described by its geometry, not by the library's stepping: a line is the nearest
// pixel to the ideal line at every step along the longer axis, halves rounded towards the end
// point; a circle point is the integer square root found by integer search; spans, outlines and
// bars are rectangles of columns and rows. Everything is clipped to 320 x 200.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace model {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 200;
inline constexpr int kScreenBytes = kWidth * kHeight;

struct Point {
    int x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Screen {
    std::array<uint8_t, kScreenBytes> px{};

    void set(int x, int y, uint8_t color) {
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
        px[static_cast<size_t>(y * kWidth + x)] = color;
    }
    uint8_t at(int x, int y) const { return px[static_cast<size_t>(y * kWidth + x)]; }

    // Columns x0 ... x1 and rows y0 ... y1, inclusive, in either order; clipped.
    void fill(int x0, int y0, int x1, int y1, uint8_t color) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
                set(x, y, color);
        }
    }
};

// The pixels of a line from (x, y) to (x2, y2) in drawing order. Step k of m along the longer
// axis (the vertical one when both are equal) sits nearest to the ideal line: the minor offset
// is k * n / m rounded, and an exact half rounds towards the end point.
inline std::vector<Point> linePoints(int x, int y, int x2, int y2) {
    const int64_t u = x2 - x;
    const int64_t v = y2 - y;
    const bool horizontal = std::abs(u) > std::abs(v);
    const int64_t m = horizontal ? std::abs(u) : std::abs(v);
    const int64_t n = horizontal ? std::abs(v) : std::abs(u);
    const int sx = (u > 0) - (u < 0);
    const int sy = (v > 0) - (v < 0);
    std::vector<Point> points;
    for (int64_t k = 0; k <= m; ++k) {
        const int64_t minor = m == 0 ? 0 : (2 * k * n + m) / (2 * m);
        const auto major = static_cast<int>(k);
        const auto off = static_cast<int>(minor);
        points.push_back(horizontal ? Point{x + sx * major, y + sy * off}
                                    : Point{x + sx * off, y + sy * major});
    }
    return points;
}

inline void line(Screen& s, int x, int y, int x2, int y2, uint8_t color) {
    for (const Point& p : linePoints(x, y, x2, y2))
        s.set(p.x, p.y, color);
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
inline int64_t circleLastStep(int radius) {
    const int64_t magnitude = std::abs(static_cast<int64_t>(radius)) * 707107 / 1000000;
    return radius < 0 ? -magnitude : magnitude;
}

// Offsets from the centre of every point of a circle outline: for each step a from 0 to the last
// step, the point (a, isqrt(r^2 - a^2)) and its seven mirror images.
inline std::vector<Point> circleOffsets(int radius) {
    std::vector<Point> points;
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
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

inline void circle(Screen& s, int x, int y, int radius, uint8_t color) {
    for (const Point& p : circleOffsets(radius))
        s.set(x + p.x, y + p.y, color);
}

// Top and bottom edges over columns x ... x + width - 1; sides over rows y ... y + height at
// columns x and x + width.
inline void rect(Screen& s, int x, int y, int width, int height, uint8_t color) {
    if (width > 0) {
        s.fill(x, y, x + width - 1, y, color);
        s.fill(x, y + height, x + width - 1, y + height, color);
    }
    s.fill(x, y, x, y + height, color);
    s.fill(x + width, y, x + width, y + height, color);
}

// Columns x ... x + width - 1, rows y ... y + height - 1.
inline void bar(Screen& s, int x, int y, int width, int height, uint8_t color) {
    if (width > 0 && height > 0) s.fill(x, y, x + width - 1, y + height - 1, color);
}

// Describes where two screens differ: the count and the first few pixels, as "(x, y) a != b".
inline std::string differences(std::span<const uint8_t> actual, std::span<const uint8_t> expected) {
    std::string text;
    size_t count = 0;
    const size_t size = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < size; ++i) {
        if (actual[i] == expected[i]) continue;
        if (++count <= 8) {
            text += " (" + std::to_string(i % kWidth) + ", " + std::to_string(i / kWidth) +
                    ") is " + std::to_string(actual[i]) + " not " + std::to_string(expected[i]) +
                    ";";
        }
    }
    if (actual.size() != expected.size()) {
        text += " sizes " + std::to_string(actual.size()) + " and " +
                std::to_string(expected.size()) + ";";
    }
    if (count == 0 && text.empty()) return {};
    return std::to_string(count) + " pixels differ:" + text;
}

}  // namespace model
