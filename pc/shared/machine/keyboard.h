// The refresh that the keyboard poll and delay() share.
#pragma once

#include "machine/machine.h"

namespace pc {

// Shows the segment on the display (telling it whether anything changed since the last time),
// notes whether the screen stood still, and notes a key that has arrived.
void refreshAndCheck(Machine& m);

}  // namespace pc
