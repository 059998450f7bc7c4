// dos.h: waiting, the I/O ports and the BIOS, as the DOS compilers' libraries have them, on a
// real-mode PC.
#pragma once

#include <cstdint>

#include "../../shared/include/dos_regs.h"  // union REGS, the registers of an interrupt call

// Waits the given number of milliseconds, through the BIOS wait service (INT 15h AH=86h), or by
// watching the BIOS tick count (18.2 a second) where the BIOS has no such service. What the
// program drew before the call is on the screen meanwhile, as every store into the framebuffer
// is; a key pressed meanwhile stays waiting for kbhit().
void delay(unsigned milliseconds);

// IN and OUT of one byte, as inp() and outp() of <conio.h>.
unsigned char inportb(int port);
void outportb(int port, unsigned char value);

// Calls interrupt `intno` of the machine (its BIOS, DOS, or whatever handles it) with the
// registers *in, and puts them as the handler leaves them in *out (which may be in), with
// x.flags the flags after the call and x.cflag its carry; returns out->x.ax. INT 10h AH=00h
// (set mode) goes through the PC, so that leaving mode 13h writes VGAFX_DUMP as on every PC;
// INT 16h AH=00h and AH=01h see the VGAFX_KEYS script's keys as getch() and kbhit() do.
int int86(int intno, union REGS* in, union REGS* out);
