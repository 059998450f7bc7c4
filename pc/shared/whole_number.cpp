#include "whole_number.h"

namespace pc {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

ParsedNumber parseNumber(const char* begin, const char* end, uint64_t min, uint64_t max) {
    if (begin == end) return {0, NumberFault::empty};
    const bool sign = *begin == '-' || *begin == '+';
    const char* p = sign ? begin + 1 : begin;
    if (p == end || !isDigit(*p)) return {0, NumberFault::notANumber};
    if (*begin == '-') return {0, NumberFault::negative};
    if (*begin == '+') return {0, NumberFault::hasSign};
    // The limits are folded at compile time: a 64-bit division would need a library routine on
    // a 32-bit PC.
    constexpr uint64_t kMax = UINT64_MAX;
    uint64_t value = 0;
    bool tooLarge = false;
    for (; p != end && isDigit(*p); ++p) {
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

NumberFaultWords describe(NumberFault fault) {
    switch (fault) {
        case NumberFault::none:
            return {"", false, ""};
        case NumberFault::empty:
            return {"is empty", false, ""};
        case NumberFault::notANumber:
            return {"is not a whole number", false, ""};
        case NumberFault::negative:
            return {"is negative", false, ""};
        case NumberFault::hasSign:
            return {"has a sign; write the digits alone", false, ""};
        case NumberFault::trailingCharacters:
            return {"has characters after the number", false, ""};
        case NumberFault::tooLarge:
            return {"is too large (the most is ", true, ")"};
        case NumberFault::tooSmall:
            return {"is below ", true, ", the least allowed"};
    }
    return {"is not a whole number", false, ""};
}

const char* decimal(uint64_t value, char (&text)[21]) {
    char* p = text + sizeof text;
    *--p = '\0';
    do {
        // Divided by 10 in 16-bit pieces, each a 32-bit division: a 64-bit one would need a
        // library routine on a 32-bit PC.
        uint32_t remainder = 0;
        uint64_t quotient = 0;
        for (int shift = 48; shift >= 0; shift -= 16) {
            const uint32_t piece =
                (remainder << 16) | static_cast<uint32_t>((value >> shift) & 0xFFFF);
            quotient |= uint64_t{piece / 10} << shift;
            remainder = piece % 10;
        }
        *--p = static_cast<char>('0' + remainder);
        value = quotient;
    } while (value != 0);
    return p;
}

}  // namespace pc
