// int86() on DOS, where INT n reaches the real machine: the registers go in and come out as the
// handler leaves them, x.flags are the flags after the call and x.cflag its carry. Each case is
// one line, against the answers DOS and the BIOS give.
#include <dos.h>
#include <stdio.h>
#include <string.h>

#include <cstdint>

namespace {

void clear(union REGS& r) {
    memset(&r, 0, sizeof r);
}

}  // namespace

int main() {
    union REGS in, out;

    // INT 1Ch, the timer tick's hook, is an IRET: every register comes back as it went.
    clear(in);
    in.x.ax = 0x1234;
    in.x.bx = 0x5678;
    in.x.cx = 0x9ABC;
    in.x.dx = 0xDEF0;
    in.x.si = 0x1357;
    in.x.di = 0x2468;
    clear(out);
    const int ax = int86(0x1C, &in, &out);
    printf("INT 1Ch: %04X %04X %04X %04X %04X %04X, returns %04X\n", out.x.ax, out.x.bx, out.x.cx,
           out.x.dx, out.x.si, out.x.di, static_cast<unsigned>(ax));

    // INT 21h AX=3D00h, open a file that is not there: the carry set, AX the error (2, file not
    // found), through the same REGS for in and out.
    static const char missing[] = "C:\\NOFILE.XYZ";
    clear(in);
    in.x.ax = 0x3D00;
    in.x.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(missing));
    int86(0x21, &in, &in);
    printf("open of a missing file: cflag %u, flags bit 0 %u, AX %04X\n", in.x.cflag,
           in.x.flags & 1u, in.x.ax);

    // INT 21h AH=30h, the DOS version: no carry, a major version in AL.
    clear(in);
    in.h.ah = 0x30;
    int86(0x21, &in, &out);
    printf("DOS version: cflag %u, flags bit 0 %u, AL %s\n", out.x.cflag, out.x.flags & 1u,
           out.h.al >= 2 ? "2 or more" : "below 2");

    // The byte views are the word views' halves.
    clear(in);
    in.h.ah = 0x0F;  // INT 10h AH=0Fh: the mode in AL, the columns in AH
    int86(0x10, &in, &in);
    printf("INT 10h AH=0Fh: AX %04X, AL %02X, AH %02X\n", in.x.ax, in.h.al, in.h.ah);
    return 0;
}
