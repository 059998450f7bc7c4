// Whole numbers in the PC's settings (VGAFX_KEY_AFTER=300), read the same way by every PC:
// decimal digits only, no sign, no spaces, within a range. Freestanding C++ without the standard
// library, so that the real-mode PC builds it as it is.
#pragma once

#include <cstdint>

namespace pc {

// What is wrong with a text that is not a whole number in the range asked for.
enum class NumberFault : uint8_t {
    none,
    empty,
    notANumber,
    negative,
    hasSign,
    trailingCharacters,
    tooLarge,  // above the range, or above 2^64 - 1
    tooSmall,  // below the range
};

struct ParsedNumber {
    uint64_t value;  // when fault is none
    NumberFault fault;
};

// Parses the text from begin up to end (not included).
ParsedNumber parseNumber(const char* begin, const char* end, uint64_t min, uint64_t max);

// A fault in words that follow NAME="text": `before`, then for tooLarge and tooSmall the limit
// it broke in decimal, then `after`. "is too large (the most is 1000)".
struct NumberFaultWords {
    const char* before;
    bool namesLimit;
    const char* after;
};
NumberFaultWords describe(NumberFault fault);

// value in decimal, in text; returns where the digits start.
const char* decimal(uint64_t value, char (&text)[21]);

// What the PCs do instead when a setting cannot be used, in the same words on every PC.
inline constexpr const char kKeyAfterIgnored[] = "ignoring it, a real key ends the program";
inline constexpr const char kNoFileWritten[] = "no file is written";

}  // namespace pc
