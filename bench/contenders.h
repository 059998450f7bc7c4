// contenders.h: what the interleaved benchmark times. A contender is one way of drawing one case
// (the library at one code placement, the store floor at one placement, a peer library, the demo's
// loop): each sweep draws the case's whole list of calls once, onto the contender's own surface.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shapes.h"

namespace bench {

// Where the library's and the floor's code is placed. Each sweep function starts on a 64-byte
// boundary followed by this many bytes of no-ops (run once a sweep), so that every loop inlined
// into it sits at another distance from the cache-line and fetch-block boundaries. A ratio that
// hung on one lucky layout shows up as a spread between these.
inline constexpr std::array<int, 4> kPlacements = {0, 12, 24, 40};

struct Contender {
    std::string family;  // "ours", "floor", "allegro4", "sdl2_gfx", "loop.bare", "loop.kbhit"
    int placement;       // bytes of no-ops before the code, or -1 for code this build cannot move
    std::function<void()> sweep;
    // Puts the contender's surface back to its state before the first sweep and returns the
    // 64000 bytes a sweep leaves; empty for a surface the benchmark cannot read back.
    std::function<std::span<const uint8_t>()> clearAndSweep;
};

// The library at every placement, drawing into segment A000h of the host PC.
std::vector<Contender> oursContenders(const Case& c);

// The floor at every placement: the stores a plain implementation of the routines makes for the
// case, replayed onto a plain 64 KiB array as tightly as a loop can store them.
std::vector<Contender> floorContenders(const Case& c);
// Byte stores the floor makes per call of the case, spans counted pixel by pixel.
double floorStoresPerCall(const Case& c);

// The peers that were built and could open their surfaces here.
std::vector<Contender> peerContenders(const Case& c);

// The demo's loop, `passes` passes a sweep: 22 values from the generator and five shapes, and in
// the second contender the keyboard poll on the display the PC opened.
std::vector<Contender> demoLoopContenders(std::size_t passes, const std::string& display);

// Enter and leave mode 13h on the host PC, around the whole run.
void startMachine();
void stopMachine();

// Runs `sweeps` sweeps of the contender; a function of its own so that an instruction counter can
// collect exactly these (bench/instruction-counts collects `countedSweeps`).
void countedSweeps(const Contender& c, int sweeps);

}  // namespace bench
