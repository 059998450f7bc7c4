// The PC's settings, read from the DOS environment block: "NAME=value" strings, each ended by a
// zero byte, the block ended by an empty string.
#include "settings.h"

#include "machine.h"
#include "output.h"
#include "services.h"
#include "settings/whole_number.h"

namespace pc::dos {

// The first 256 bytes of the program's segment, filled in by DOS.
struct ProgramSegmentPrefix {
    uint8_t int20[2];
    uint16_t memoryEnd;  // first segment past the program's memory block
    uint8_t reserved[0x2C - 4];
    uint16_t environment;  // segment of the environment block
    uint8_t rest[0x100 - 0x2E];
};
static_assert(sizeof(ProgramSegmentPrefix) == 0x100, "the prefix is 256 bytes");
static_assert(__builtin_offsetof(ProgramSegmentPrefix, environment) == 0x2C,
              "the environment segment is at offset 2Ch");

}  // namespace pc::dos

// Placed at offset 0 of the segment by the linker script.
extern "C" const pc::dos::ProgramSegmentPrefix programSegmentPrefix;

namespace pc::dos {

uint16_t valueOffset(uint16_t segment, uint16_t offset, const char* name) {
    for (; *name != '\0'; ++name, ++offset) {
        if (offset >= kEnvironmentLimit || farByte(segment, offset) != *name) return 0;
    }
    return offset;
}

uint16_t copyValue(uint16_t segment, uint16_t offset, char* out) {
    for (uint16_t i = 0; i < kPathBytes; ++i, ++offset) {
        out[i] = offset < kEnvironmentLimit ? static_cast<char>(farByte(segment, offset)) : '\0';
        if (out[i] == '\0') return i;
    }
    out[kPathBytes - 1] = '\0';
    return kPathBytes;
}

namespace {

// The range of VGAFX_KEY_AFTER, 1 ... 2^64 - 1, in decimal as the messages name it.
constexpr char kKeyAfterLeast[] = "1";
constexpr char kKeyAfterMost[] = "18446744073709551615";

void readKeyAfter(uint16_t segment, uint16_t offset, Settings& s) {
    char text[kPathBytes];
    const uint16_t length = copyValue(segment, offset, text);
    const bool fits = length < kPathBytes;
    ParsedNumber parsed = parseNumber(text, text + (fits ? length : kPathBytes - 1), 1, UINT64_MAX);
    // A value too long to copy is judged by its start: 127 digits are already too large (unless
    // they are all zeros, which only a longer run of zeros in front of a number would be).
    if (!fits && (parsed.fault == NumberFault::none || parsed.fault == NumberFault::tooSmall)) {
        parsed = {0, NumberFault::tooLarge};
    }
    s.keyAfter = parsed.value;
    if (parsed.fault == NumberFault::none) return;
    const NumberFaultWords words = describe(parsed.fault);
    const char* limit = "";
    if (words.namesLimit) {
        limit = parsed.fault == NumberFault::tooLarge ? kKeyAfterMost : kKeyAfterLeast;
    }
    reportProblem("VGAFX_KEY_AFTER=\"", text, fits ? "\" " : "...\" ", words.before, limit,
                  words.after, "; ", kKeyAfterIgnored);
}

void readDump(uint16_t segment, uint16_t offset, Settings& s) {
    if (copyValue(segment, offset, s.dumpPath) == kPathBytes) {
        reportProblem("VGAFX_DUMP is longer than 127 characters; ", kNoFileWritten);
        s.dumpPath[0] = '\0';
        machine.fileFailed = true;
    } else if (s.dumpPath[0] == '\0') {
        reportProblem("VGAFX_DUMP is empty; ", kNoFileWritten);
    }
}

}  // namespace

uint16_t environmentSegment() {
    return programSegmentPrefix.environment;
}

uint16_t findSetting(const char* name) {
    const uint16_t segment = programSegmentPrefix.environment;
    if (segment == 0) return 0;
    for (uint16_t offset = 0; offset < kEnvironmentLimit && farByte(segment, offset) != 0;) {
        if (const uint16_t value = valueOffset(segment, offset, name)) return value;
        while (offset < kEnvironmentLimit && farByte(segment, offset) != 0)
            ++offset;
        ++offset;
    }
    return 0;
}

void readSettings(Settings& s) {
    const uint16_t segment = programSegmentPrefix.environment;
    if (const uint16_t value = findSetting("VGAFX_KEY_AFTER=")) readKeyAfter(segment, value, s);
    if (const uint16_t value = findSetting("VGAFX_DUMP=")) readDump(segment, value, s);
    s.keysGiven = findSetting("VGAFX_KEYS=") != 0;
}

}  // namespace pc::dos
