// The library itself, drawing into segment A000h of the host PC.
#include <benchmark/benchmark.h>
#include <conio.h>

#include "bench_main.h"
#include "shapes.h"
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

// The demo's loop body: 22 values from the generator, five shapes, and (with `poll`) the keyboard
// poll that ends the demo's loop; the answer is kept but never ends the benchmark.
template <bool poll>
void demoLoop(benchmark::State& state) {
    DemoGenerator g;
    int keys = 0;
    for (auto _ : state) {
        const Pass p = nextPass(g);
        drawPass(p.shapes);
        if constexpr (poll) keys += kbhit() != 0;
    }
    benchmark::DoNotOptimize(keys);
    state.counters["calls"] = 1;
}

}  // namespace

Implementation ours() {
    return {"ours", draw};
}

void startMachine() {
    initVgafx();
}
void stopMachine() {
    closeVgafx();
}

void registerDemoLoops(const std::string& display) {
    benchmark::RegisterBenchmark("demo.loop/generated", demoLoop<false>);
    benchmark::RegisterBenchmark(("demo.loop/kbhit." + display).c_str(), demoLoop<true>);
    benchmark::RegisterBenchmark(("keyboard.poll/kbhit." + display).c_str(),
                                 [](benchmark::State& state) {
                                     int keys = 0;
                                     for (auto _ : state)
                                         keys += kbhit() != 0;
                                     benchmark::DoNotOptimize(keys);
                                     state.counters["calls"] = 1;
                                 });
}

}  // namespace bench
