// The step-by-step model: the classic drawing routines written out the plain way, as a yardstick
// for the library's fast paths. Every routine works on 64-bit integers, clips each pixel on its own
// (spans and bars clip their rows and columns), and hands what it paints to a sink:
//   sink.pixel(offset, color)        one pixel, offset = y * 320 + x
//   sink.span(offset, count, color)  count pixels of one row from offset to the right
// so that tests can draw into a buffer and benchmarks can record the stores a call makes.
#pragma once

#include <cmath>
#include <cstdint>

#include "models/screen.h"

namespace stepwise {

inline constexpr int64_t kWidth = 320;
inline constexpr int64_t kHeight = 200;

// A sink that paints what it is handed onto a model screen, through its row table.
struct ScreenSink {
    model::Screen& screen;
    uint32_t place(uint32_t offset) const {
        return static_cast<uint32_t>(screen.offset(offset % kWidth, offset / kWidth));
    }
    void pixel(uint32_t offset, uint8_t color) { screen.px.at(place(offset)) = color; }
    void span(uint32_t offset, uint32_t count, uint8_t color) {
        for (uint32_t k = 0; k < count; ++k)
            screen.px.at(place(offset + k)) = color;
    }
};

template <class Sink>
void plot(Sink& sink, int64_t x, int64_t y, uint8_t color) {
    if (0 <= x && x < kWidth && 0 <= y && y < kHeight) {
        sink.pixel(static_cast<uint32_t>(y * kWidth + x), color);
    }
}

template <class Sink>
void putPixel(Sink& sink, int16_t x, int16_t y, uint8_t color) {
    plot(sink, x, y, color);
}

// The error-term line: one pixel per step along the longer axis (the vertical one when both
// are equally long), a step along the shorter axis whenever the error passes the longer length.
template <class Sink>
void drawLine(Sink& sink, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color) {
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    const int64_t sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int64_t sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const int64_t ax = dx < 0 ? -dx : dx;
    const int64_t ay = dy < 0 ? -dy : dy;
    const bool horizontal = ax > ay;
    const int64_t longer = horizontal ? ax : ay;
    const int64_t shorter = horizontal ? ay : ax;
    int64_t x = x1;
    int64_t y = y1;
    int64_t error = longer / 2;
    for (int64_t step = 0; step <= longer; ++step) {
        plot(sink, x, y, color);
        error += shorter;
        if (error >= longer) {  // a diagonal step
            error -= longer;
            x += sx;
            y += sy;
        } else if (horizontal) {
            x += sx;
        } else {
            y += sy;
        }
    }
}

// Columns x ... x + width - 1 of row y that lie on the screen.
template <class Sink>
void row(Sink& sink, int64_t x, int64_t y, int64_t width, uint8_t color) {
    if (y < 0 || y >= kHeight) return;
    const int64_t left = x < 0 ? 0 : x;
    const int64_t right = x + width < kWidth ? x + width : kWidth;
    if (left < right) {
        sink.span(static_cast<uint32_t>(y * kWidth + left), static_cast<uint32_t>(right - left),
                  color);
    }
}

template <class Sink>
void horizLine(Sink& sink, int16_t x, int16_t y, int16_t width, uint8_t color) {
    row(sink, x, y, width, color);
}

// Top and bottom edges as rows, the sides as columns from row y to row y + height, both included.
template <class Sink>
void drawRect(Sink& sink, int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    const int64_t bottom = int64_t{y} + height;
    const int64_t right = int64_t{x} + width;
    row(sink, x, y, width, color);
    row(sink, x, bottom, width, color);
    const int64_t step = bottom >= y ? 1 : -1;
    for (int64_t side : {int64_t{x}, right}) {
        for (int64_t r = y;; r += step) {
            plot(sink, side, r, color);
            if (r == bottom) break;
        }
    }
}

template <class Sink>
void drawBar(Sink& sink, int16_t x, int16_t y, int16_t width, int16_t height, uint8_t color) {
    for (int64_t r = y; r < int64_t{y} + height; ++r) {
        if (r >= kHeight) break;  // the rows below are all off the screen
        row(sink, x, r, width, color);
    }
}

// One eighth of the outline, from the top of the circle to about 45 degrees, with the other
// coordinate the truncated square root; each point mirrored eight ways.
template <class Sink>
void drawCircle(Sink& sink, int16_t x, int16_t y, int16_t radius, uint8_t color) {
    const auto last = static_cast<int64_t>(radius * 0.707107);
    const int64_t r2 = int64_t{radius} * radius;
    for (int64_t i = 0; i <= last; ++i) {
        const auto c = static_cast<int64_t>(std::sqrt(static_cast<double>(r2 - i * i)));
        plot(sink, x + i, y - c, color);
        plot(sink, x + c, y - i, color);
        plot(sink, x + i, y + c, color);
        plot(sink, x + c, y + i, color);
        plot(sink, x - i, y - c, color);
        plot(sink, x - c, y - i, color);
        plot(sink, x - i, y + c, color);
        plot(sink, x - c, y + i, color);
    }
}

}  // namespace stepwise
