// Waiting for a key in the BIOS keyboard buffer, as getch() and INT 16h AH=00h do.
#pragma once

namespace pc::dos {

// Returns once a key is in the buffer, polling kbhit() meanwhile. When no key can come (a
// script used up), ends the program with one line and ERRORLEVEL 1.
void awaitKey();

}  // namespace pc::dos
