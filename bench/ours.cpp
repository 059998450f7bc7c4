// The library itself, drawing into segment A000h of the host PC, at every code placement; and the
// demo's loop with and without the keyboard poll.
#include <conio.h>

#include <pc.h>

#include "contenders.h"
#include "placement.h"
#include "vgafx.h"

namespace bench {
namespace {

void drawPass(const Shape* s) {
    putPixel(s[0].a, s[0].b, s[0].color);
    drawLine(s[1].a, s[1].b, s[1].c, s[1].d, s[1].color);
    drawCircle(s[2].a, s[2].b, s[2].c, s[2].color);
    drawRect(s[3].a, s[3].b, s[3].c, s[3].d, s[3].color);
    drawBar(s[4].a, s[4].b, s[4].c, s[4].d, s[4].color);
}

void draw(const Shape* s, std::size_t n, bool passes) {
    if (passes) {
        for (std::size_t i = 0; i + 5 <= n; i += 5)
            drawPass(s + i);
        return;
    }
    switch (s[0].kind) {
        case Kind::Pixel:
            for (std::size_t i = 0; i < n; ++i)
                putPixel(s[i].a, s[i].b, s[i].color);
            break;
        case Kind::Line:
            for (std::size_t i = 0; i < n; ++i)
                drawLine(s[i].a, s[i].b, s[i].c, s[i].d, s[i].color);
            break;
        case Kind::Circle:
            for (std::size_t i = 0; i < n; ++i)
                drawCircle(s[i].a, s[i].b, s[i].c, s[i].color);
            break;
        case Kind::Rect:
            for (std::size_t i = 0; i < n; ++i)
                drawRect(s[i].a, s[i].b, s[i].c, s[i].d, s[i].color);
            break;
        case Kind::Bar:
            for (std::size_t i = 0; i < n; ++i)
                drawBar(s[i].a, s[i].b, s[i].c, s[i].d, s[i].color);
            break;
        case Kind::Span:
            for (std::size_t i = 0; i < n; ++i)
                horizLine(s[i].a, s[i].b, s[i].c, s[i].color);
            break;
    }
}

template <int kPad>
BENCH_PLACED void oursSweep(const Shape* s, std::size_t n, bool passes) {
    placeCode<kPad>();
    draw(s, n, passes);
}

struct PickOurs {
    template <int kPad>
    static constexpr auto at() {
        return &oursSweep<kPad>;
    }
};

std::span<const uint8_t> visible() {
    return pc::videoMemory().first(pc::kScreenBytes);
}

// The demo's loop body: 22 values from the generator, five shapes, and (with `poll`) the keyboard
// poll that ends the demo's loop; its answer is kept but never ends the sweep. Every sweep draws
// the demo's first passes, so that both loops draw the same pixels in every round.
template <bool poll>
[[gnu::noinline]] int demoLoop(std::size_t passes) {
    DemoGenerator g;
    int keys = 0;
    for (std::size_t i = 0; i < passes; ++i) {
        const Pass p = nextPass(g);
        drawPass(p.shapes);
        if constexpr (poll) keys += kbhit() != 0;
    }
    return keys;
}

}  // namespace

std::vector<Contender> oursContenders(const Case& c) {
    static constexpr auto sweeps = atEachPlacement<PickOurs>();
    std::vector<Contender> list;
    const bool passes = c.name == "demo.pass";
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        const auto sweep = sweeps[i];
        const Shape* calls = c.calls.data();
        const std::size_t n = c.calls.size();
        list.push_back({"ours", kPlacements[i], [=] { sweep(calls, n, passes); },
                        [=] {
                            initVgafx();  // a cleared screen
                            sweep(calls, n, passes);
                            return visible();
                        }});
    }
    return list;
}

std::vector<Contender> demoLoopContenders(std::size_t passes, const std::string& display) {
    static int keys = 0;
    return {
        {"loop.bare", -1, [passes] { keys += demoLoop<false>(passes); }, {}},
        {"loop.kbhit." + display, -1, [passes] { keys += demoLoop<true>(passes); }, {}},
    };
}

void startMachine() {
    initVgafx();
}
void stopMachine() {
    closeVgafx();
}

[[gnu::noinline]] void countedSweeps(const Contender& c, int sweeps) {
    for (int i = 0; i < sweeps; ++i)
        c.sweep();
}

}  // namespace bench
