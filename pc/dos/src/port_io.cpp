// inp/outp of <conio.h> and inportb/outportb of <dos.h>: the machine's own ports. The port number
// is the 16 bits DX holds; the value written, the low 8 bits AL holds.
#include <conio.h>
#include <dos.h>

#include "classic.h"
#include "ports.h"

int inp(unsigned port) {
    pc::dos::linkClassicParts();
    return pc::dos::portIn(static_cast<uint16_t>(port));
}

int outp(unsigned port, int value) {
    pc::dos::linkClassicParts();
    const auto byte = static_cast<uint8_t>(value);
    pc::dos::portOut(static_cast<uint16_t>(port), byte);
    return byte;
}

unsigned char inportb(int port) {
    pc::dos::linkClassicParts();
    return pc::dos::portIn(static_cast<uint16_t>(port));
}

void outportb(int port, unsigned char value) {
    pc::dos::linkClassicParts();
    pc::dos::portOut(static_cast<uint16_t>(port), value);
}
