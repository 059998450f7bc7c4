// conio.h: the console input status service (INT 21h AH=0Bh) on a POSIX host.
#pragma once

// Answers whether a key is waiting (non-zero) or not (0). The key is never taken: once one is
// waiting it stays waiting. This is also where the display is refreshed; while the screen stands
// still and no key is waiting, a poll sleeps until the next refresh (at most 1/70 s) instead of
// answering at once, so that waiting for a key costs no CPU time.
int kbhit();
