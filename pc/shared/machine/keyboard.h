// The refresh that the keyboard poll and delay() share.
#pragma once

#include "machine/machine.h"

namespace pc {

// Shows the segment on the display (telling it whether anything changed since the last time),
// notes whether the screen stood still, and notes a key that has arrived.
void refreshAndCheck(Machine& m);

// What kbhit() answers between refreshes: a key is in the buffer, getch() holds a scan code, a
// display or standard input has a key (or can give none any more), or a script is used up.
int keyAnswer(const KeyboardState& k);

}  // namespace pc
