// shapes.h: what the benchmarks draw, and the drawing implementations they compare.
//
// A case is a list of calls of one routine with the same kind of arguments (or a list of whole
// demo passes); every implementation draws the same list, so their times per call compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum class Kind { Pixel, Line, Circle, Rect, Bar, Span };

// The arguments of one call, in the library's order: x, y, then x2 y2 (line), radius (circle),
// width height (rect, bar) or width (span); and the colour.
struct Shape {
    Kind kind;
    int16_t a, b, c, d;
    uint8_t color;
};

// One pass of the demo: a pixel, a line, a circle, a rectangle outline and a bar, in that order.
struct Pass {
    Shape shapes[5];
};

struct Case {
    std::string name;          // e.g. "drawLine.short" or "demo.pass"
    std::vector<Shape> calls;  // every call, in order; for passes, five per pass
    std::size_t count;         // calls, or passes: what the time is divided by
};

// The demo's generator, as pixshow has it: a 32-bit state from 1, values 0 ... 32767.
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

// The next pass of the demo, its 22 values drawn in the demo's order.
Pass nextPass(DemoGenerator& g);

// The cases: each routine on typical arguments, and whole passes of the demo.
std::vector<Case> makeCases();

}  // namespace bench
