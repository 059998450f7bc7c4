// The state of the PC, in one object: video mode, DAC, display, keyboard, settings.
// Segment A000h itself lives beside it (pc.h) so that stores compile to plain memory writes.
#pragma once

#include <cstdint>
#include <memory>

#include "display/display.h"
#include "machine/conio_keys.h"
#include "machine/dac.h"
#include "machine/key_buffer.h"
#include "machine/key_script.h"
#include "machine/pacer.h"
#include "machine/retrace.h"
#include "machine/screen_changes.h"
#include "machine/screen_recorder.h"
#include "machine/timing.h"
#include "machine/video_segment.h"
#include "settings/settings.h"

namespace pc {

struct KeyboardState {
    uint64_t polls = 0;  // kbhit calls (and waits in getch) since the start of the program
    KeyBuffer buffer;    // the BIOS keyboard buffer: getch() and INT 16h take from it
    KeyScript script;    // VGAFX_KEYS and VGAFX_KEY_AFTER: a scripted run ignores real keys
    GetchHalves getchHalves;
    // A display or standard input has a key not yet in the buffer, or can give none any more
    // (then the program goes on to take one, and getch() ends it). Noted at each refresh.
    bool keyWaiting = false;
    bool inputIsTerminal = false;
    bool inputAtEnd = false;  // standard input, read as keys, has ended
    PollTimes times;          // when the next refresh is due, and with VGAFX_SPEED the next poll
    // The last refresh found the screen as the one before: until it changes, a poll may rest
    // until the next refresh instead of spinning.
    bool screenIdle = false;
};

// The raster and the BIOS timer run from the start of the program.
struct Clocks {
    Clock::time_point started = Clock::now();
    RetraceWatch retrace;  // port 3DAh
    // The time of day at the start, for the BIOS timer's count since midnight.
    std::chrono::nanoseconds sinceMidnightAtStart{0};
};

struct Machine {
    Settings settings;
    uint8_t mode = 0x03;  // a DOS program starts in the text mode
    Dac dac;              // the palette the screen is shown in
    std::unique_ptr<Display> display;
    KeyboardState keyboard;
    Clocks clocks;
    ScreenChanges refreshed;                   // what the last refresh showed
    std::unique_ptr<ScreenRecorder> recorder;  // set while VGAFX_RECORD is recording
};

// The one machine of this process; settings are read when it is first used.
Machine& machine();

}  // namespace pc
