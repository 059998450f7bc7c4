// dos.h: waiting, the I/O ports and the BIOS, as the DOS compilers' libraries have them.
#pragma once

#include <bit>
#include <cstdint>

#include "dos_regs.h"  // union REGS, the registers of an interrupt call

// Waits the given number of milliseconds. The display goes on showing the screen meanwhile (what
// the program drew before the call appears at once), and a key pressed meanwhile stays waiting
// for kbhit(). A program that waits any other way (sleep(), a busy loop without kbhit()) shows
// nothing new until it polls again.
void delay(unsigned milliseconds);

// IN and OUT of one byte, as inp() and outp() of <conio.h>.
unsigned char inportb(int port);
void outportb(int port, unsigned char value);

static_assert(std::endian::native == std::endian::little, "the byte views follow the x86's order");

// Calls BIOS interrupt `intno` with the registers *in, and puts them as the service leaves them
// in *out (which may be in); returns out->x.ax. Provided: INT 10h AH=00h (set mode 13h or 03h),
// AH=0Fh (the mode in AL, columns in AH), AH=0Ch and AH=0Dh (write and read a pixel: AL colour,
// CX column, DX row), AX=1010h and AX=1015h (set and read DAC register BX: DH red, CH green, CL
// blue); INT 16h AH=00h (wait for a key and take it: AH scan code, AL ASCII) and AH=01h (the zero
// flag, bit 6 of x.flags, clear and the key in AX when one waits, set when none); INT 1Ah AH=00h
// (timer ticks since midnight in CX:DX, 18.2065 a second). x.cflag is 0 after these; any other
// call sets it, leaves the registers, and gets one line on standard error the first time.
int int86(int intno, union REGS* in, union REGS* out);
