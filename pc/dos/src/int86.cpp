// int86() of <dos.h>: INT n of the machine itself, with the registers of a union REGS in and out.
// Two kinds of call go through the PC first: setting the video mode (INT 10h AH=00h), so that
// leaving mode 13h writes the dump files, and the keyboard service (INT 16h), so that a script's
// keys arrive and a poll is counted as kbhit() counts it.
#include <conio.h>
#include <dos.h>
#include <pc.h>

#include "bios_keyboard.h"
#include "classic.h"
#include "output.h"

// INT number with the registers r (interrupt.S).
extern "C" void pcInterrupt(uint8_t number, REGS* r);

int int86(int intno, union REGS* in, union REGS* out) {
    pc::dos::linkClassicParts();
    if (in == nullptr || out == nullptr) {
        static bool reported = false;
        if (!reported)
            pc::dos::reportProblem("int86 with a null REGS pointer is not provided here");
        reported = true;
        return 0;
    }
    REGS r = *in;
    const auto number = static_cast<uint8_t>(intno);  // INT takes one byte
    if (number == 0x10 && r.h.ah == 0x00) {
        pc::setVideoMode(r.h.al);
        r.x.cflag = 0;
        r.x.flags = static_cast<uint16_t>(r.x.flags & ~1u);
    } else {
        if (number == 0x16) {
            const uint8_t service = r.h.ah & 0xEF;  // 10h and 11h are 00h and 01h, enhanced
            if (service == 0x00) pc::dos::awaitKey();
            if (service == 0x01) kbhit();
        }
        pcInterrupt(number, &r);
    }
    *out = r;
    return r.x.ax;
}
