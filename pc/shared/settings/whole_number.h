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

namespace detail {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace detail

// Parses the text from begin up to end (not included). Inline, so that a PC that reads a
// setting with a fixed range has the range folded into its code.
inline ParsedNumber parseNumber(const char* begin, const char* end, uint64_t min, uint64_t max) {
    if (begin == end) return {0, NumberFault::empty};
    const bool sign = *begin == '-' || *begin == '+';
    const char* p = sign ? begin + 1 : begin;
    if (p == end || !detail::isDigit(*p)) return {0, NumberFault::notANumber};
    if (*begin == '-') return {0, NumberFault::negative};
    if (*begin == '+') return {0, NumberFault::hasSign};
    // The limits are folded at compile time: a 64-bit division would need a library routine on
    // a 32-bit PC.
    constexpr uint64_t kMax = UINT64_MAX;
    uint64_t value = 0;
    bool tooLarge = false;
    for (; p != end && detail::isDigit(*p); ++p) {
        const auto digit = static_cast<uint64_t>(*p - '0');
        if (value > kMax / 10 || (value == kMax / 10 && digit > kMax % 10)) {
            tooLarge = true;  // keep scanning, so that trailing characters are still noticed
            continue;
        }
        value = value * 10 + digit;
    }
    if (p != end) return {0, NumberFault::trailingCharacters};
    if (tooLarge || value > max) return {0, NumberFault::tooLarge};
    if (value < min) return {0, NumberFault::tooSmall};
    return {value, NumberFault::none};
}

// A fault in words that follow NAME="text": `before`, then for tooLarge and tooSmall the limit
// it broke in decimal, then `after`: "is too large (the most is 1000)".
struct NumberFaultWords {
    const char* before;
    bool namesLimit;
    const char* after;
};
NumberFaultWords describe(NumberFault fault);

// What the PCs do instead when a setting cannot be used, in the same words on every PC.
inline constexpr const char kKeyAfterIgnored[] = "ignoring it, a real key ends the program";
inline constexpr const char kNoFileWritten[] = "no file is written";

}  // namespace pc
