// One picture of the screen: what displays show and what the screen files and the recorder write.
#pragma once

#include <cstdint>
#include <span>

#include "machine/palette.h"

namespace pc {

// What a display shows: the 64000 visible bytes of the segment and the palette they index.
// `changed` is false when both are what the last refresh showed: a display then need not
// present them again (it still repaints a window that was covered or resized).
struct Frame {
    std::span<const uint8_t> pixels;
    const Palette& palette;
    bool changed = true;
};

}  // namespace pc
