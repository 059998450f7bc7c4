// The state of the PC, in one object: video mode, palette, display, keyboard, settings.
// Segment A000h itself lives beside it (pc.h) so that stores compile to plain memory writes.
#pragma once

#include <cstdint>
#include <memory>

#include "display/display.h"
#include "machine/pacer.h"
#include "machine/palette.h"
#include "machine/screen_changes.h"
#include "machine/screen_recorder.h"
#include "machine/timing.h"
#include "machine/video_segment.h"
#include "settings/settings.h"

namespace pc {

struct KeyboardState {
    uint64_t polls = 0;       // kbhit calls since the start of the program
    bool keyWaiting = false;  // once set, stays set: the key is never taken
    bool inputIsTerminal = false;
    PollTimes times;  // when the next refresh is due, and with VGAFX_SPEED the next poll
    // The last refresh found the screen as the one before: until it changes, a poll may rest
    // until the next refresh instead of spinning.
    bool screenIdle = false;
};

struct Machine {
    Settings settings;
    uint8_t mode = 0x03;  // a DOS program starts in the text mode
    Palette palette{};
    std::unique_ptr<Display> display;
    KeyboardState keyboard;
    ScreenChanges refreshed;                   // what the last refresh showed
    std::unique_ptr<ScreenRecorder> recorder;  // set while VGAFX_RECORD is recording
};

// The one machine of this process; settings are read when it is first used.
Machine& machine();

}  // namespace pc
