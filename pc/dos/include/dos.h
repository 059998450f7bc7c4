// dos.h: the DOS way for a program to wait, on a real-mode PC.
#pragma once

// Waits the given number of milliseconds, through the BIOS wait service (INT 15h AH=86h), or by
// watching the BIOS tick count (18.2 a second) where the BIOS has no such service. What the
// program drew before the call is on the screen meanwhile, as every store into the framebuffer
// is; a key pressed meanwhile stays waiting for kbhit().
void delay(unsigned milliseconds);
