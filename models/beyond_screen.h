// The check that nothing is written past the screen: a pattern planted in the 1536 bytes of
// segment A000h after offset 63999, and a look at whether any of them changed. The pattern
// holds no 0 byte, so a stray store of colour 0 shows too.
#pragma once

#include <pc.h>

#include <cstdint>
#include <optional>

namespace model {

inline constexpr uint32_t kBeyondStart = 64000;

inline uint8_t beyondPattern(uint32_t offset, uint8_t seed) {
    return static_cast<uint8_t>((offset * 7 + seed) % 255 + 1);
}

// Call after initVgafx, which clears the whole segment.
inline void plantBeyondScreen(uint8_t seed = 0) {
    for (uint32_t o = kBeyondStart; o < pc::kSegmentBytes; ++o)
        pc::detail::segmentA000.bytes[o] = beyondPattern(o, seed);
}

// The first offset past the screen whose planted byte changed, if any.
inline std::optional<uint32_t> changedBeyondScreen(uint8_t seed = 0) {
    const auto memory = pc::videoMemory();
    for (uint32_t o = kBeyondStart; o < pc::kSegmentBytes; ++o) {
        if (memory[o] != beyondPattern(o, seed)) return o;
    }
    return std::nullopt;
}

}  // namespace model
