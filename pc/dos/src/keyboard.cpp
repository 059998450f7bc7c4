// The console input status service, INT 21h AH=0Bh: AL is FFh when a character is waiting.
// DOS also checks for Ctrl-Break there, so the program can be stopped between passes.
#include <conio.h>

#include "machine.h"
#include "services.h"

int kbhit() {
    pc::dos::Machine& m = pc::dos::machine;
    ++m.polls;
    const bool keyWaiting = (pc::dos::int21(0x0B00) & 0xFF) != 0;
    // Scripted: DOS is still asked, so that Ctrl-Break works, but its answer is ignored.
    if (m.settings.keyAfter != 0) return m.polls >= m.settings.keyAfter;
    return keyWaiting;
}
