// What the DOS PC writes through DOS handles (INT 21h AH=40h): its messages on standard error and
// the screen dump.
#pragma once

#include <cstdint>

namespace pc::dos {

// Writes count bytes to a DOS handle as they are; false on an error or a short write.
bool writeBytes(uint16_t handle, const char* data, uint16_t count);

// Writes a zero-terminated text to a DOS handle as it is.
bool writeText(uint16_t handle, const char* text);

// Writes one line "vgafx: <parts>" with CR LF to standard error; parts ends with a null pointer.
void reportLine(const char* const* parts);

// The same for the texts given: each call site stores pointers instead of making a call per
// text, which keeps the program small.
template <typename... Parts>
[[gnu::always_inline]] inline void reportProblem(const Parts*... parts) {
    const char* const list[] = {parts..., nullptr};
    reportLine(list);
}

// Writes the 64000 bytes of the screen to path. A failure removes the file and gets one line
// on standard error; the result says whether the file was written.
bool writeDump(const char* path);

}  // namespace pc::dos
