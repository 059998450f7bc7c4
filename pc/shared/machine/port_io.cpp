// inp/outp of <conio.h>, inportb/outportb and int86 of <dos.h>: the ports and the BIOS services
// of the machine.
#include <conio.h>
#include <dos.h>

#include "machine/bios.h"
#include "machine/machine_board.h"
#include "machine/ports.h"

// The port number is the 16 bits DX holds; the value written, the low 8 bits AL holds.
int inp(unsigned port) {
    return pc::readPort(pc::board(), static_cast<uint16_t>(port));
}

int outp(unsigned port, int value) {
    const auto byte = static_cast<uint8_t>(value);
    pc::writePort(pc::board(), static_cast<uint16_t>(port), byte);
    return byte;
}

unsigned char inportb(int port) {
    return pc::readPort(pc::board(), static_cast<uint16_t>(port));
}

void outportb(int port, unsigned char value) {
    pc::writePort(pc::board(), static_cast<uint16_t>(port), value);
}

int int86(int intno, union REGS* in, union REGS* out) {
    if (in == nullptr || out == nullptr) {
        pc::board().reportOnce("int86 with a null REGS pointer");
        return 0;
    }
    pc::Registers r = pc::Registers::from(*in);
    pc::callInterrupt(pc::board(), intno, r);
    r.to(*out);
    return r.word(pc::Registers::kAx);
}
