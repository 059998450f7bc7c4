// dos_regs.h: the registers of an interrupt call, as <dos.h> has them on every PC (the DOS PC's
// <dos.h> includes this file too). Freestanding: it needs only <cstdint>.
#pragma once

#include <cstdint>

// The word and the byte views overlay each other as on the 16-bit PC: h.al and h.ah are the low
// and the high byte of x.ax, and so on, so that `r.h.ah = 0; r.h.al = 0x13;` and
// `r.x.ax = 0x0013;` mean the same. Writing one member and reading the other is the behaviour of
// unions that GCC and Clang document.
struct WORDREGS {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    struct WORDREGS x;
    struct BYTEREGS h;
};
static_assert(sizeof(REGS) == 16, "eight 16-bit registers");
