// shapes.h: what the benchmarks draw. The calls themselves, the demo's generator and its pass come
// from the shared models (models/shape.h, models/demo_pass.h).
//
// A case is a list of calls of one routine with the same kind of arguments (or a list of whole
// demo passes); every contender draws the same list, so their times per call compare.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "models/demo_pass.h"
#include "models/shape.h"

namespace bench {

using shapes::DemoGenerator;
using shapes::Kind;
using shapes::Pass;
using shapes::Shape;

struct Case {
    std::string name;          // e.g. "drawLine.short" or "demo.pass"
    std::vector<Shape> calls;  // every call, in order; for passes, five per pass
    std::vector<Pass> passes;  // the passes, for demo.pass; empty for the others
    std::size_t count;         // calls, or passes: what the time is divided by
};

// Draws the case with the target: a list of one routine with one dispatch, passes with none.
template <class Target>
void drawCase(Target& t, const Case& c) {
    if (c.passes.empty()) {
        shapes::drawRun(t, c.calls.data(), c.calls.size());
        return;
    }
    for (const Pass& p : c.passes)
        shapes::drawPass(t, p);
}

// The cases: each routine on typical arguments, `callsPerCase` calls each, and whole passes of the
// demo. A sweep repeats its calls, so with few of them the CPU learns their branches.
std::vector<Case> makeCases(std::size_t callsPerCase);

}  // namespace bench
