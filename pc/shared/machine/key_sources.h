// Where the keys in the BIOS buffer come from: the display (a window's key events, a terminal's
// bytes), standard input (its bytes, when no display reads it), or a VGAFX_KEYS script.
#pragma once

#include <optional>

#include "machine/bios_key.h"
#include "machine/machine.h"

namespace pc {

// INT 16h AH=00h: waits for a key and takes it. While it waits it polls as kbhit() does (the
// display refreshes, the poll rests while nothing changes). When no key can ever come, the
// program ends: one line on standard error and status 1.
BiosKey waitForKey(Machine& m);

// INT 16h AH=01h: polls once as kbhit() does and answers the key at the head of the buffer,
// leaving it there.
std::optional<BiosKey> keyAtHead(Machine& m);

}  // namespace pc
