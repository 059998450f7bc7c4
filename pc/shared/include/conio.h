// conio.h: the keyboard and the I/O ports, as the DOS compilers' console library has them.
#pragma once

// Answers whether a key is waiting (non-zero) or not (0), at once; the key is not taken. This is
// also where the display is refreshed; while the screen stands still and no key is waiting, a
// poll sleeps until the next refresh (at most 1/70 s) instead of answering at once, so that
// waiting for a key costs no CPU time.
int kbhit();

// Waits for a key and takes it from the keyboard buffer: its ASCII code; a key that has none
// (the arrows, Home, End, PgUp, PgDn, Ins, Del, F1 ... F10) gives 0, and the next call its scan
// code. The display goes on showing the screen while it waits. When no key can ever come
// (standard input at its end, a closed window, a VGAFX_KEYS script used up) the program ends
// with one line on standard error and status 1.
int getch();

// IN and OUT of one byte. The PC provides the VGA's DAC (3C7h, 3C8h, 3C9h), its pixel mask
// (3C6h, left at FFh) and its input status (3DAh: bit 3 during the vertical retrace, bit 0 while
// the display is blanked, 70.086 times a second). Any other port reads FFh and ignores writes,
// and gets one line on standard error the first time. outp returns the byte written.
int inp(unsigned port);
int outp(unsigned port, int value);
