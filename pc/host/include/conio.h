// conio.h: the console input status service (INT 21h AH=0Bh) on a POSIX host.
#pragma once

// Answers at once whether a key is waiting (non-zero) or not (0). The key is never taken: once
// one is waiting it stays waiting. This is also where the display is refreshed.
int kbhit();
