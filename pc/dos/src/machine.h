// The state of the DOS PC, in one object: settings from the environment, the keyboard polls and
// whether the graphics mode is on. It is constant-initialised, so it lives in the data of the
// program and needs no constructor.
#pragma once

#include <cstdint>

namespace pc::dos {

// A DOS path has at most 127 characters; one more for the terminating zero.
inline constexpr uint16_t kPathBytes = 128;

struct Settings {
    uint64_t keyAfter = 0;           // VGAFX_KEY_AFTER: a key is waiting from this poll on; 0 = off
    char dumpPath[kPathBytes] = {};  // VGAFX_DUMP: the 64000 raw bytes of the last screen; "" = off
};

struct Machine {
    Settings settings;
    uint64_t polls = 0;         // kbhit calls since the start of the program
    bool graphicsMode = false;  // a DOS program starts in a text mode
};

extern Machine machine;

// Reads VGAFX_KEY_AFTER and VGAFX_DUMP from the environment block named in the program segment
// prefix. A value that makes no sense gets one line on standard error.
void readSettings(Settings& settings);

// Writes the 64000 bytes of the screen to path. A failure removes the file and gets one line
// on standard error; the result says whether the file was written.
bool writeDump(const char* path);

// Writes count bytes to a DOS handle as they are; false on an error or a short write.
bool writeBytes(uint16_t handle, const char* data, uint16_t count);

// Writes a zero-terminated text to a DOS handle as it is.
bool writeText(uint16_t handle, const char* text);

// Writes one line "vgafx: <parts>" with CR LF to standard error.
template <typename... Parts>
void reportProblem(const Parts*... parts) {
    writeText(2, "vgafx: ");
    (writeText(2, parts), ...);
    writeText(2, "\r\n");
}

}  // namespace pc::dos
