// The files of the screen: VGAFX_DUMP, the 64000 bytes written straight from segment A000h, and
// any other bytes a setting names (VGAFX_PALETTE_DUMP, the DAC's 768).
#include "machine.h"
#include "output.h"
#include "services.h"

namespace pc::dos {
namespace {

// 64000 still fits the 16-bit count of a DOS write, so one call covers the whole screen.
constexpr uint16_t kScreenBytes = 320 * 200;

// DOS's code for "insufficient disk space" (DOS 4 and later), given here to a short write.
constexpr uint8_t kDiskFull = 39;

// The DOS error codes creating, writing and closing a file can end with, each followed by its
// words; an empty string ends the table.
constexpr char kErrorWords[] =
    "\x02"
    "file not found\0"
    "\x03"
    "path not found\0"
    "\x04"
    "too many open files\0"
    "\x05"
    "access denied\0"
    "\x0F"
    "no such drive\0"
    "\x27"
    "the disk is full\0";

// value in decimal, in digits; returns where the digits start.
const char* decimal(uint16_t value, char (&digits)[6]) {
    // Filled from the back: 65535, the largest value, takes five digits and the zero takes the
    // sixth place.
    char* p = digits + sizeof digits;
    *--p = '\0';
    // Tests after the first digit, so that 0 gives "0" and not an empty text.
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return p;
}

// One line for a file that was not written, with the words for code, or its number where the
// table has none; the exit status becomes 1. Inline, like the writing below, so that the screen
// dump's copy, the one every program links, has its setting's words as one text.
[[gnu::always_inline]] inline void reportFailure(const char* cannotWrite, const char* path,
                                                 uint16_t code) {
    machine.fileFailed = true;
    const char* words = kErrorWords;
    while (*words != '\0' && static_cast<uint8_t>(*words) != code) {
        while (*words++ != '\0') {
        }
    }
    const char* before = "";
    char digits[6];
    if (*words != '\0') {
        ++words;  // past the code
    } else {
        before = "DOS error ";
        words = decimal(code, digits);
    }
    reportProblem(cannotWrite, path, "\": ", before, words);
}

// Writes count bytes from segment:offset to path; cannotWrite begins the line of a failure.
[[gnu::always_inline]] inline void writeFile(const char* cannotWrite, const char* path,
                                             uint16_t segment, uint16_t offset, uint16_t count) {
    uint16_t error = 0;
    const uint16_t handle = int21(0x3C00, 0, 0, nearAddress(path), error);  // no attributes
    if (error == 0) {
        const uint16_t written = writeFar(handle, segment, offset, count, error);
        int21(0x3E00, handle, 0, 0, error);
        if (error == 0 && written == count) return;
        if (error == 0) error = kDiskFull;
        int21(0x4100, 0, 0, nearAddress(path));  // delete the partial file
    }
    reportFailure(cannotWrite, path, error);
}

}  // namespace

void writeDump(const char* path) {
    writeFile("cannot write VGAFX_DUMP=\"", path, kVideoSegment, 0, kScreenBytes);
}

void writePaletteFile(const char* path, const uint8_t (&registers)[768]) {
    writeFile("cannot write VGAFX_PALETTE_DUMP=\"", path, dataSegment(), nearAddress(registers),
              sizeof registers);
}

}  // namespace pc::dos
