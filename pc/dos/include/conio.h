// conio.h: the console input status service (INT 21h AH=0Bh) on DOS.
#pragma once

// Answers at once whether a key is waiting (non-zero) or not (0); the key is never taken. With
// VGAFX_KEY_AFTER=N in the environment, a key counts as waiting from the N-th call on.
int kbhit();
