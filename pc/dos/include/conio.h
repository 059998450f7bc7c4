// conio.h: the keyboard and the I/O ports, as the DOS compilers' console library has them, on a
// real-mode PC.
#pragma once

// Answers at once whether a key is waiting (non-zero) or not (0), through the console input
// status service (INT 21h AH=0Bh); the key is not taken. With VGAFX_KEYS or VGAFX_KEY_AFTER in
// the environment the script's keys are typed into the BIOS keyboard buffer when due, counted
// in calls of kbhit().
int kbhit();

// Waits for a key and takes it from the BIOS keyboard buffer (INT 16h AH=00h): its ASCII code;
// a key that has none (the arrows, Home, End, PgUp, PgDn, Ins, Del, F1 ... F10) gives 0, and the
// next call its scan code. Ctrl+C and Ctrl+Break stop the program while it waits. When a
// VGAFX_KEYS script is used up and the buffer is empty, no key can come: the program ends with
// one line on standard error and ERRORLEVEL 1.
int getch();

// IN and OUT of one byte: the machine's own ports (the VGA's DAC at 3C7h, 3C8h and 3C9h, its
// input status at 3DAh, and every other). outp returns the byte written.
int inp(unsigned port);
int outp(unsigned port, int value);
