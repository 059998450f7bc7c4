// The state of the web PC, in one object: video mode, palette, keyboard poll and settings.
// Segment A000h itself lives beside it (pc.h) so that stores compile to plain memory writes.
#pragma once

#include <cstdint>
#include <span>

#include "machine/palette.h"
#include "machine/timing.h"
#include "machine/video_segment.h"
#include "settings/settings.h"

namespace pc {

struct PageKeyboard {
    uint64_t polls = 0;       // kbhit calls since the start of the program
    bool keyWaiting = false;  // once set, stays set: the key is never taken
    Clock::time_point nextRefresh{};
    Clock::time_point nextPoll{};  // with VGAFX_SPEED: when the current poll may return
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

}  // namespace pc
