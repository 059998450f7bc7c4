// The shapes of the first two passes of every run, written down by hand, and the screen the
// independent model paints for them.
#pragma once

#include <cstdint>

#include "screen_model.h"

struct Pass {
    struct {
        int x, y, color;
    } pixel;
    struct {
        int x, y, x2, y2, color;
    } line;
    struct {
        int x, y, radius, color;
    } circle;
    struct {
        int x, y, width, height, color;
    } rect, bar;
};

inline constexpr Pass kFirstPass{{107, 0, 2},
                                 {62, 107, 69, 71, 8},
                                 {142, 54, 47, 179},
                                 {52, 8, 28, 34, 27},
                                 {307, 165, 38, 34, 208}};
inline constexpr Pass kSecondPass{{304, 85, 56},
                                  {193, 90, 259, 184, 214},
                                  {230, 109, 29, 169},
                                  {151, 134, 6, 20, 29},
                                  {84, 173, 17, 28, 125}};

// Paints one pass in its order, so that later shapes cover earlier ones.
inline void paintPass(model::Screen& s, const Pass& p) {
    const auto c = [](int color) { return static_cast<uint8_t>(color); };
    s.set(p.pixel.x, p.pixel.y, c(p.pixel.color));
    model::line(s, p.line.x, p.line.y, p.line.x2, p.line.y2, c(p.line.color));
    model::circle(s, p.circle.x, p.circle.y, p.circle.radius, c(p.circle.color));
    model::rect(s, p.rect.x, p.rect.y, p.rect.width, p.rect.height, c(p.rect.color));
    model::bar(s, p.bar.x, p.bar.y, p.bar.width, p.bar.height, c(p.bar.color));
}
