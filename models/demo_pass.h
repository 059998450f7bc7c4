// What one pass of the demo draws, as data: the generator and the order of its 22 draws. Tests
// and benchmarks use this description; the golden screens check it against the demo itself.
#pragma once

#include <array>
#include <cstdint>

#include "models/shape.h"

namespace shapes {

// The demo's generator: a 32-bit linear congruential state that starts at 1 and is never
// seeded; rand() is bits 16 to 30 of the new state, random(bound) scales it by bound / 32768.
class DemoGenerator {
  public:
    int16_t rand() {
        state_ = state_ * 22695477u + 1u;
        return static_cast<int16_t>((state_ >> 16) & 0x7FFF);
    }
    int16_t random(int16_t bound) { return static_cast<int16_t>(int32_t{rand()} * bound / 32768); }

  private:
    uint32_t state_ = 1;
};

// The five calls of a pass, in order, and the bound each argument is drawn below.
struct Draw {
    Kind kind;
    std::array<int16_t, 4> bounds;  // of a, b, c, d; 0 for an argument the call does not take
};
inline constexpr std::array<Draw, 5> kPassDraws = {{
    {Kind::Pixel, {320, 200, 0, 0}},
    {Kind::Line, {320, 200, 320, 200}},
    {Kind::Circle, {320, 200, 50, 0}},
    {Kind::Rect, {320, 200, 50, 50}},
    {Kind::Bar, {320, 200, 50, 50}},
}};

using Pass = std::array<Shape, 5>;

// The next pass: for each call, the colour first, then its arguments from the last to the first.
inline Pass nextPass(DemoGenerator& g) {
    Pass pass{};
    for (size_t k = 0; k < kPassDraws.size(); ++k) {
        const Draw& draw = kPassDraws[k];
        Shape& s = pass[k];
        s.kind = draw.kind;
        s.color = static_cast<uint8_t>(g.random(256));
        int16_t* args[4] = {&s.a, &s.b, &s.c, &s.d};
        for (int i = 3; i >= 0; --i) {
            if (draw.bounds[static_cast<size_t>(i)] != 0) {
                *args[i] = g.random(draw.bounds[static_cast<size_t>(i)]);
            }
        }
    }
    return pass;
}

// Draws a pass with the target, each call without a dispatch.
template <class Target>
void drawPass(Target& t, const Pass& p) {
    drawAs<Kind::Pixel>(t, p[0]);
    drawAs<Kind::Line>(t, p[1]);
    drawAs<Kind::Circle>(t, p[2]);
    drawAs<Kind::Rect>(t, p[3]);
    drawAs<Kind::Bar>(t, p[4]);
}

}  // namespace shapes
