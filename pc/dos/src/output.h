// What the DOS PC writes through DOS handles (INT 21h AH=40h): its messages on standard error and
// the files of the screen.
#pragma once

#include <cstdint>

namespace pc::dos {

// Writes count bytes to a DOS handle as they are; false on an error or a short write.
bool writeBytes(uint16_t handle, const char* data, uint16_t count);

// Holds one line "vgafx: <parts>" with CR LF for standard error; parts ends with a null
// pointer. The lines are shown when the program is back in text mode, or when it ends.
void reportLine(const char* const* parts);

// Writes the lines held so far to standard error, and forgets them; in mode 13h it waits.
void showHeldMessages();

// The same for the texts given: each call site stores pointers instead of making a call per
// text, which keeps the program small.
template <typename... Parts>
[[gnu::always_inline]] inline void reportProblem(const Parts*... parts) {
    const char* const list[] = {parts..., nullptr};
    reportLine(list);
}

// Writes the 64000 bytes of the screen to path (VGAFX_DUMP), and the DAC's 768 bytes
// (VGAFX_PALETTE_DUMP). A failure removes the file, gets one line and makes the exit status 1.
void writeDump(const char* path);
void writePaletteFile(const char* path, const uint8_t (&registers)[768]);

}  // namespace pc::dos
