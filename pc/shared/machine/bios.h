// The BIOS services of a mode-13h program, as int86() calls them: INT 10h (video), INT 16h
// (keyboard) and INT 1Ah (timer). Any other interrupt or function sets the carry flag, leaves the
// registers as they were, and is reported the first time it is met.
#pragma once

#include "machine/motherboard.h"
#include "machine/registers.h"

namespace pc {

// INT `number` with the registers `r`, which it changes as the service does. Provided services
// clear the carry flag (x.cflag 0); the others set it.
void callInterrupt(Motherboard& board, int number, Registers& r);

}  // namespace pc
