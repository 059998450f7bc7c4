// The screen as the models paint it: 320 x 200 colour indices, row by row, and a description of
// where two screens differ for test messages.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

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
    // The screen before initVgafx: offsetTable is all zero, so every on-screen row is painted
    // onto row 0, each pixel in its own column.
    bool rowZero = false;

    // The offset of an on-screen pixel, as the row table puts it.
    size_t offset(int64_t x, int64_t y) const {
        return static_cast<size_t>((rowZero ? 0 : y) * kWidth + x);
    }

    // Coordinates are 64-bit so that callers can pass sums of 16-bit values without wrapping.
    void set(int64_t x, int64_t y, uint8_t color) {
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
        px[offset(x, y)] = color;
    }
    uint8_t at(int x, int y) const { return px[static_cast<size_t>(y * kWidth + x)]; }

    // Columns x0 ... x1 and rows y0 ... y1, both ends included, in either order; only the part on
    // the screen is visited, so any 16-bit extent costs at most one screen.
    void fill(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t color) {
        const int64_t left = std::max<int64_t>(std::min(x0, x1), 0);
        const int64_t right = std::min<int64_t>(std::max(x0, x1), kWidth - 1);
        const int64_t top = std::max<int64_t>(std::min(y0, y1), 0);
        const int64_t bottom = std::min<int64_t>(std::max(y0, y1), kHeight - 1);
        for (int64_t y = top; y <= bottom; ++y) {
            for (int64_t x = left; x <= right; ++x)
                px[offset(x, y)] = color;
        }
    }

    // The number of pixels that are not colour 0.
    int painted() const {
        return static_cast<int>(std::count_if(px.begin(), px.end(), [](uint8_t b) { return b; }));
    }
};

// Describes where two screens differ: the count and the first few pixels, as "(x, y) is a not b".
// Empty when they are the same.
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
