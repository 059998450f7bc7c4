// What a fresh machine takes from its settings and the clock before the program's first call.
#pragma once

#include "machine/machine.h"

namespace pc {

// The key script of VGAFX_KEYS and VGAFX_KEY_AFTER, and the BIOS timer's time of day.
void setUpMachine(Machine& m);

}  // namespace pc
