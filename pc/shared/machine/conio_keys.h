// getch() as the DOS compilers' libraries make it from INT 16h: a key with an ASCII code is that
// code; a key without one (arrows, F1 ... F10) is two calls, 0 and then its scan code.
#pragma once

#include <cstdint>

#include "machine/bios_key.h"

namespace pc {

class GetchHalves {
  public:
    // True when the last key's scan code is still to come: the next getch() returns it at once.
    bool holding() const { return held_ != 0; }
    // The scan code held back, now given.
    int takeHeld() {
        const int scan = held_;
        held_ = 0;
        return scan;
    }
    // What getch() returns for a key just taken from the buffer.
    int first(BiosKey key) {
        if (key.ascii != 0) return key.ascii;
        held_ = key.scan;
        return 0;
    }

  private:
    uint8_t held_ = 0;
};

}  // namespace pc
