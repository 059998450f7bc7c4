// The settings of the DOS PC, from the environment block named in the program segment prefix.
#pragma once

#include <cstdint>

namespace pc::dos {

// A DOS path has at most 127 characters; one more for the terminating zero.
inline constexpr uint16_t kPathBytes = 128;

struct Settings {
    uint64_t keyAfter = 0;           // VGAFX_KEY_AFTER: a key is waiting from this poll on; 0 = off
    bool keysGiven = false;          // VGAFX_KEYS is set (the key script reads it)
    char dumpPath[kPathBytes] = {};  // VGAFX_DUMP: the 64000 raw bytes of the last screen; "" = off
};

// An environment block is at most 32 KiB.
inline constexpr uint16_t kEnvironmentLimit = 0x8000;

// If the environment string at segment:offset starts with name (which includes the "="), the
// offset of its value; otherwise 0, which is never the offset of a value.
uint16_t valueOffset(uint16_t segment, uint16_t offset, const char* name);

// Copies the value at segment:offset into out (kPathBytes long) and returns its length;
// kPathBytes when it does not fit, in which case out holds its start.
uint16_t copyValue(uint16_t segment, uint16_t offset, char* out);

// The segment of the environment block, 0 when there is none.
uint16_t environmentSegment();

// The offset of the value of setting name (which includes the "=") in the environment block, 0
// when it is not set. The settings of the classic parts (VGAFX_KEYS, VGAFX_PALETTE_DUMP) are
// looked up so, when first needed, by the parts a program links only when it uses them.
uint16_t findSetting(const char* name);

// Reads VGAFX_KEY_AFTER and VGAFX_DUMP. A value that makes no sense gets one line on standard
// error, in the words the host PC uses for it.
void readSettings(Settings& settings);

}  // namespace pc::dos
