// The console input status service, INT 21h AH=0Bh: AL is FFh when a character is waiting.
// DOS also checks for Ctrl-Break there, so the program can be stopped between passes.
#include <conio.h>

#include "classic.h"
#include "machine.h"
#include "services.h"

// The answer of a program that never takes a key: VGAFX_KEY_AFTER is a key waiting from that
// poll on, and a VGAFX_KEYS script (which only the key script reads) one waiting at once. DOS is
// still asked, so that Ctrl-Break works, but its answer is ignored then. A program that takes
// keys (getch, INT 16h) has the script typed into the BIOS buffer instead (key_script.cpp).
extern "C" [[gnu::weak]] int pcKeyboardPoll() {
    const pc::dos::Machine& m = pc::dos::machine;
    const bool keyWaiting = (pc::dos::int21(0x0B00) & 0xFF) != 0;
    if (m.settings.keyAfter != 0) return m.polls >= m.settings.keyAfter;
    return keyWaiting || m.settings.keysGiven;
}

int kbhit() {
    ++pc::dos::machine.polls;
    return pcKeyboardPoll();
}
