// The settings of the DOS PC, from the environment block named in the program segment prefix.
#pragma once

#include <cstdint>

namespace pc::dos {

// A DOS path has at most 127 characters; one more for the terminating zero.
inline constexpr uint16_t kPathBytes = 128;

struct Settings {
    uint64_t keyAfter = 0;           // VGAFX_KEY_AFTER: a key is waiting from this poll on; 0 = off
    char dumpPath[kPathBytes] = {};  // VGAFX_DUMP: the 64000 raw bytes of the last screen; "" = off
};

// Reads VGAFX_KEY_AFTER and VGAFX_DUMP. A value that makes no sense gets one line on standard
// error, in the words the host PC uses for it.
void readSettings(Settings& settings);

}  // namespace pc::dos
