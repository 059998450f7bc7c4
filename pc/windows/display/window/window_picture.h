// The window's picture: the 320 x 200 screen scaled by whole device pixels per row into the box
// the layout gives, black around it, as 32-bit pixels ready for the device.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "display/window/display_window_layout.h"
#include "machine/palette.h"

namespace pc {

// Fills `out` (box.width x box.height, top row first, 0x00RRGGBB) from the screen: device row y
// shows screen row y * 200 / box.height (y / scale for a whole scale), device column x shows
// screen column x * 320 / box.width.
void scalePicture(std::span<const uint8_t> screen, const Palette& palette, const Box& box,
                  std::vector<uint32_t>& out);

}  // namespace pc
