// The library itself, drawing into segment A000h of the host PC, at every code placement; and the
// demo's loop with and without the keyboard poll.
#include <conio.h>

#include <pc.h>

#include "contenders.h"
#include "placement.h"
#include "vgafx.h"

namespace bench {
namespace {

template <int kPad>
BENCH_PLACED void oursSweep(const Case& c) {
    placeCode<kPad>();
    shapes::Library library;
    drawCase(library, c);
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
// Where the loops' answers go, so that no poll can be left out as unused.
volatile int answers = 0;

template <bool poll>
[[gnu::noinline]] int demoLoop(std::size_t passes) {
    DemoGenerator g;
    int keys = 0;
    for (std::size_t i = 0; i < passes; ++i) {
        shapes::Library library;
        shapes::drawPass(library, shapes::nextPass(g));
        if constexpr (poll) keys += kbhit() != 0;
    }
    return keys;
}

}  // namespace

std::vector<Contender> oursContenders(const Case& c) {
    static constexpr auto sweeps = atEachPlacement<PickOurs>();
    std::vector<Contender> list;
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        const auto sweep = sweeps[i];
        const Case* cp = &c;
        list.push_back({"ours", kPlacements[i], [=] { sweep(*cp); },
                        [=] {
                            initVgafx();  // a cleared screen
                            sweep(*cp);
                            return visible();
                        }});
    }
    return list;
}

std::vector<Contender> demoLoopContenders(std::size_t passes, const std::string& display) {
    return {
        {"loop.bare", -1, [passes] { answers = demoLoop<false>(passes); }, {}},
        {"loop.kbhit." + display, -1, [passes] { answers = demoLoop<true>(passes); }, {}},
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
