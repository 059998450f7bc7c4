// Whether the screen or the palette changed since the last refresh. The library's stores are plain
// memory writes that nothing watches, so the refresh compares: 64000 bytes about 70 times a
// second, a few microseconds each, and nothing at all on the drawing path.
#pragma once

#include <array>
#include <cstdint>

#include <pc.h>

#include "machine/frame.h"

namespace pc {

class ScreenChanges {
  public:
    // True when the frame differs from the one of the last call, and on the first call.
    bool changedSince(const Frame& frame);

  private:
    std::array<uint8_t, kScreenBytes> pixels_{};
    Palette palette_{};
    bool seen_ = false;
};

}  // namespace pc
