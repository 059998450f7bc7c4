// The cases the benchmarks draw. Arguments come from the demo's generator; each case bends them
// into the shape it is named for (short lines, circles cut by an edge, wide bars, ...).
#include <cstdlib>

#include "shapes.h"

namespace bench {
namespace {

constexpr std::size_t kPassesPerCase = 128;
// A sweep repeats its calls, so over many sweeps the CPU's branch predictor can learn the branches
// of 128 passes; it cannot learn those of 2048, which demo.fresh draws once per sweep, as the
// demo itself never draws a pass twice.
constexpr std::size_t kFreshPasses = 2048;

using Maker = Shape (*)(DemoGenerator&, uint8_t color);

int16_t i16(int value) {
    return static_cast<int16_t>(value);
}

// A value in lo ... hi from the generator.
int16_t within(DemoGenerator& g, int lo, int hi) {
    return i16(lo + g.random(i16(hi - lo + 1)));
}

// A coordinate that lies within `reach` of an edge of 0 ... size - 1 and off it on one side or
// the other, so that a shape of that reach around it crosses the edge.
int16_t acrossEdge(DemoGenerator& g, int size, int reach) {
    const int d = within(g, 1, reach);
    return g.random(2) ? i16(-d) : i16(size - 1 + d);
}

Shape pixelOn(DemoGenerator& g, uint8_t c) {
    return {Kind::Pixel, g.random(320), g.random(200), 0, 0, c};
}
Shape pixelOff(DemoGenerator& g, uint8_t c) {
    const int side = g.random(4);
    if (side < 2)
        return {Kind::Pixel,
                i16(side == 0 ? -1 - g.random(100) : 320 + g.random(100)),
                g.random(200),
                0,
                0,
                c};
    return {Kind::Pixel,
            g.random(320),
            i16(side == 2 ? -1 - g.random(100) : 200 + g.random(100)),
            0,
            0,
            c};
}

Shape lineDemo(DemoGenerator& g, uint8_t c) {
    return {Kind::Line, g.random(320), g.random(200), g.random(320), g.random(200), c};
}
Shape lineShort(DemoGenerator& g, uint8_t c) {  // up to 8 pixels in any direction
    const int16_t x = within(g, 4, 315);
    const int16_t y = within(g, 4, 195);
    return {Kind::Line, x, y, i16(x + within(g, -4, 4)), i16(y + within(g, -4, 4)), c};
}
Shape lineLong(DemoGenerator& g, uint8_t c) {  // 260 pixels and more, mostly across
    return {Kind::Line, g.random(60), g.random(200), within(g, 260, 319), g.random(200), c};
}
Shape lineSteep(DemoGenerator& g, uint8_t c) {  // 100 pixels and more, mostly down
    const int16_t x = within(g, 20, 299);
    return {Kind::Line, x, g.random(50), i16(x + within(g, -20, 20)), within(g, 150, 199), c};
}
Shape lineClipped(DemoGenerator& g, uint8_t c) {  // from the screen to beyond one of its edges
    const bool across = g.random(2);
    const int16_t x2 = across ? acrossEdge(g, 320, 160) : g.random(320);
    const int16_t y2 = across ? g.random(200) : acrossEdge(g, 200, 100);
    return {Kind::Line, g.random(320), g.random(200), x2, y2, c};
}

Shape circleDemo(DemoGenerator& g, uint8_t c) {
    const int16_t r = g.random(50);
    return {Kind::Circle, g.random(320), g.random(200), r, 0, c};
}
Shape circleCentred(DemoGenerator& g, uint8_t c) {  // wholly on the screen
    const int16_t r = g.random(50);
    return {Kind::Circle, within(g, r, 319 - r), within(g, r, 199 - r), r, 0, c};
}
Shape circleClipped(DemoGenerator& g, uint8_t c) {  // the centre on the screen, an edge cuts it
    const int16_t r = within(g, 1, 49);
    const int16_t near = g.random(r);  // distance of the centre from the edge, less than r
    switch (g.random(4)) {
        case 0:
            return {Kind::Circle, near, g.random(200), r, 0, c};
        case 1:
            return {Kind::Circle, i16(319 - near), g.random(200), r, 0, c};
        case 2:
            return {Kind::Circle, g.random(320), near, r, 0, c};
        default:
            return {Kind::Circle, g.random(320), i16(199 - near), r, 0, c};
    }
}

Shape spanNarrow(DemoGenerator& g, uint8_t c) {
    const int16_t w = within(g, 1, 8);
    return {Kind::Span, within(g, 0, 320 - w), g.random(200), w, 0, c};
}
Shape spanWide(DemoGenerator& g, uint8_t c) {
    const int16_t w = within(g, 200, 320);
    return {Kind::Span, within(g, 0, 320 - w), g.random(200), w, 0, c};
}
Shape spanClipped(DemoGenerator& g, uint8_t c) {  // over the left or the right edge
    const int16_t w = within(g, 20, 200);
    const int16_t x = g.random(2) ? i16(-g.random(w)) : i16(320 - g.random(w));
    return {Kind::Span, x, g.random(200), w, 0, c};
}

Shape rectDemo(DemoGenerator& g, uint8_t c) {
    const int16_t h = g.random(50);
    const int16_t w = g.random(50);
    return {Kind::Rect, g.random(320), g.random(200), w, h, c};
}

Shape barDemo(DemoGenerator& g, uint8_t c) {
    const int16_t h = g.random(50);
    const int16_t w = g.random(50);
    return {Kind::Bar, g.random(320), g.random(200), w, h, c};
}
Shape barNarrow(DemoGenerator& g, uint8_t c) {
    const int16_t w = within(g, 1, 8);
    const int16_t h = within(g, 1, 8);
    return {Kind::Bar, within(g, 0, 320 - w), within(g, 0, 200 - h), w, h, c};
}
Shape barWide(DemoGenerator& g, uint8_t c) {
    const int16_t w = within(g, 200, 320);
    const int16_t h = within(g, 1, 49);
    return {Kind::Bar, within(g, 0, 320 - w), within(g, 0, 200 - h), w, h, c};
}
Shape barClipped(DemoGenerator& g, uint8_t c) {  // a demo-sized bar over one of the edges
    const int16_t w = within(g, 2, 49);
    const int16_t h = within(g, 2, 49);
    switch (g.random(4)) {
        case 0:
            return {Kind::Bar, i16(1 - w + g.random(w - 1)), g.random(200), w, h, c};
        case 1:
            return {Kind::Bar, i16(320 - w + 1 + g.random(w - 1)), g.random(200), w, h, c};
        case 2:
            return {Kind::Bar, g.random(320), i16(1 - h + g.random(h - 1)), w, h, c};
        default:
            return {Kind::Bar, g.random(320), i16(200 - h + 1 + g.random(h - 1)), w, h, c};
    }
}

Case calls(const char* name, Maker make, std::size_t count) {
    DemoGenerator g;
    Case result{name, {}, {}, count};
    for (std::size_t i = 0; i < count; ++i) {
        const auto color = static_cast<uint8_t>(g.random(256));
        result.calls.push_back(make(g, color));
    }
    return result;
}

// The demo's own first `count` passes, in its order.
Case passes(const char* name, std::size_t count) {
    DemoGenerator g;
    Case result{name, {}, {}, count};
    for (std::size_t i = 0; i < count; ++i) {
        const Pass p = shapes::nextPass(g);
        result.calls.insert(result.calls.end(), p.begin(), p.end());
        result.passes.push_back(p);
    }
    return result;
}

}  // namespace

std::vector<Case> makeCases(std::size_t n) {
    std::vector<Case> cases = {
        calls("putPixel.on", pixelOn, n),
        calls("putPixel.off", pixelOff, n),
        calls("drawLine.demo", lineDemo, n),
        calls("drawLine.short", lineShort, n),
        calls("drawLine.long", lineLong, n),
        calls("drawLine.steep", lineSteep, n),
        calls("drawLine.clipped", lineClipped, n),
        calls("drawCircle.demo", circleDemo, n),
        calls("drawCircle.centred", circleCentred, n),
        calls("drawCircle.clipped", circleClipped, n),
        calls("horizLine.narrow", spanNarrow, n),
        calls("horizLine.wide", spanWide, n),
        calls("horizLine.clipped", spanClipped, n),
        calls("drawBar.demo", barDemo, n),
        calls("drawBar.narrow", barNarrow, n),
        calls("drawBar.wide", barWide, n),
        calls("drawBar.clipped", barClipped, n),
        calls("drawRect.demo", rectDemo, n),
    };
    cases.push_back(passes("demo.pass", kPassesPerCase));
    cases.push_back(passes("demo.fresh", kFreshPasses));
    return cases;
}

}  // namespace bench
