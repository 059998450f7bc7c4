// The shown part of segment A000h, for the PC's own displays and screen files.
#pragma once

#include <cstdint>
#include <span>

namespace pc {

// The first 64000 bytes of the segment: the mode 13h screen, row after row.
std::span<const uint8_t> visibleScreen() noexcept;

}  // namespace pc
