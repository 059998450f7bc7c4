// The shapes of the first two passes of every run, written down by hand, and the screen the
// ideal model paints for them.
#pragma once

#include "models/demo_pass.h"
#include "models/screen.h"
#include "models/shape.h"

using shapes::Kind;

inline constexpr shapes::Pass kFirstPass{{{Kind::Pixel, 107, 0, 0, 0, 2},
                                          {Kind::Line, 62, 107, 69, 71, 8},
                                          {Kind::Circle, 142, 54, 47, 0, 179},
                                          {Kind::Rect, 52, 8, 28, 34, 27},
                                          {Kind::Bar, 307, 165, 38, 34, 208}}};
inline constexpr shapes::Pass kSecondPass{{{Kind::Pixel, 304, 85, 0, 0, 56},
                                           {Kind::Line, 193, 90, 259, 184, 214},
                                           {Kind::Circle, 230, 109, 29, 0, 169},
                                           {Kind::Rect, 151, 134, 6, 20, 29},
                                           {Kind::Bar, 84, 173, 17, 28, 125}}};

// Paints one pass in its order, so that later shapes cover earlier ones.
inline void paintPass(model::Screen& s, const shapes::Pass& p) {
    shapes::Ideal ideal{s};
    shapes::drawPass(ideal, p);
}
