// getch() from the BIOS keyboard service: INT 16h AH=00h takes a key, AH its scan code and AL
// its ASCII code; a key without ASCII is two calls, 0 and then the scan code.
#include <conio.h>
#include <cstdlib>

#include "bios_keyboard.h"
#include "classic.h"
#include "key_script.h"
#include "machine.h"
#include "output.h"
#include "services.h"

namespace pc::dos {

void awaitKey() {
    while (!biosKeyWaiting()) {
        if (const char* why = whyNoKeyCanCome()) {
            reportProblem("the program waits for a key and none can come (", why,
                          "); ending it with status 1");
            exit(1);
        }
        kbhit();  // counts the poll, types the script's keys when due, lets Ctrl+C through
    }
}

}  // namespace pc::dos

int getch() {
    pc::dos::linkClassicParts();
    pc::dos::Machine& m = pc::dos::machine;
    if (m.heldScan != 0) {
        const int scan = m.heldScan;
        m.heldScan = 0;
        return scan;
    }
    pc::dos::awaitKey();
    const uint16_t key = pc::dos::biosTakeKey();
    const auto ascii = static_cast<uint8_t>(key);
    const auto scan = static_cast<uint8_t>(key >> 8);
    // E0h with a scan code is a key of the enhanced keyboard's own block (the grey arrows).
    if (ascii != 0 && !(ascii == 0xE0 && scan != 0)) return ascii;
    m.heldScan = scan;
    return 0;
}
