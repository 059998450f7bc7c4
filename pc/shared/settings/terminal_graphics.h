// VGAFX_TERMINAL: how the `terminal` display draws, and the one spelling of each way's name,
// which the setting takes and the messages show.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pc {

enum class TerminalGraphics { kKitty, kSixel, kBlocks };

// In the order of the enum.
inline constexpr std::array<std::string_view, 3> kTerminalGraphicsNames = {"kitty", "sixel",
                                                                           "blocks"};

constexpr std::string_view graphicsName(TerminalGraphics graphics) {
    return kTerminalGraphicsNames[static_cast<size_t>(graphics)];
}

}  // namespace pc
