// The state of the web PC, in one object: video mode, palette, keyboard poll and settings.
// Segment A000h itself lives beside it (pc.h) so that stores compile to plain memory writes.
#pragma once

#include <cstdint>
#include <span>

#include "palette.h"
#include "settings.h"

namespace pc {

// 25.175 MHz dot clock / (800 x 449 dots a frame): mode 13h refreshes about 70.086 times a
// second, so a frame lasts about 14.27 ms.
inline constexpr double kRefreshIntervalMs = 800.0 * 449 * 1000 / 25'175'000;

struct PageKeyboard {
    uint64_t polls = 0;       // kbhit calls since the start of the program
    bool keyWaiting = false;  // once set, stays set: the key is never taken
    double nextRefreshMs = 0;
    double nextPollMs = 0;  // with VGAFX_SPEED: when the current poll may return
};

struct Machine {
    Settings settings;
    uint8_t mode = 0x03;  // a DOS program starts in the text mode
    Palette palette{};
    PageKeyboard keyboard;
};

// The one machine of this page; settings (from the page's address) are read when it is first
// used.
Machine& machine();

// The 64000 bytes the canvas shows.
std::span<const uint8_t> visibleScreen() noexcept;

}  // namespace pc
