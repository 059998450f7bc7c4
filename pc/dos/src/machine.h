// The state of the DOS PC, in one object: settings from the environment, the keyboard polls and
// whether the graphics mode is on. It is constant-initialised, so it lives in the data of the
// program and needs no constructor.
#pragma once

#include <cstdint>

#include "settings.h"

namespace pc::dos {

struct Machine {
    Settings settings;
    uint64_t polls = 0;         // kbhit calls since the start of the program
    bool graphicsMode = false;  // a DOS program starts in a text mode
};

extern Machine machine;

}  // namespace pc::dos
