// placement.h: the same code at several places in memory.
//
// A sweep function is declared BENCH_PLACED and starts with placeCode<kPad>(): the function begins
// on a 64-byte boundary and its code follows kPad bytes of no-ops, which run once per sweep (a few
// cycles against tens of microseconds). BENCH_PLACED also inlines every call into the function, so
// each placement has its own copy of the drawing code rather than sharing one out-of-line copy.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "contenders.h"

#define BENCH_PLACED __attribute__((noinline, flatten, aligned(64)))

namespace bench {

template <int kPad>
inline void placeCode() {
    if constexpr (kPad > 0) asm volatile(".skip %c0, 0x90" : : "i"(kPad));
}

// {F<kPlacements[0]>, F<kPlacements[1]>, ...} for a function template F<int>, through Pick.
template <class Pick, std::size_t... I>
constexpr auto atEachPlacement(std::index_sequence<I...>) {
    return std::array{Pick::template at<kPlacements[I]>()...};
}
template <class Pick>
constexpr auto atEachPlacement() {
    return atEachPlacement<Pick>(std::make_index_sequence<kPlacements.size()>());
}

}  // namespace bench
