// The state of the DOS PC, in one object: settings from the environment, the keyboard polls,
// whether the graphics mode is on, whether a file that was asked for failed, and the scan code
// getch() still has to give. It is constant-initialised, so it lives in the data of the program
// and needs no constructor.
#pragma once

#include <cstdint>

#include "settings.h"

namespace pc::dos {

struct Machine {
    Settings settings;
    uint64_t polls = 0;         // kbhit calls since the start of the program
    bool graphicsMode = false;  // a DOS program starts in a text mode
    bool fileFailed = false;    // a file asked for was not written: the exit status is 1
    uint8_t heldScan = 0;       // getch()'s second half, the scan code of a key without ASCII
};

extern Machine machine;

}  // namespace pc::dos

// Whether a Ctrl+C or Ctrl+Break is ignored for now (read by the start-up code's INT 23h handler).
extern "C" bool pcIgnoreBreak;
