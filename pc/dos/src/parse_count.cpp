#include "parse_count.h"

namespace pc::dos {

uint64_t parseCount(const char* text) {
    constexpr uint64_t kMax = UINT64_MAX;
    uint64_t value = 0;
    if (*text == '\0') return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return 0;
        const auto digit = static_cast<uint64_t>(*p - '0');
        // Limits are folded at compile time: a 64-bit division would need a library routine.
        if (value > kMax / 10 || (value == kMax / 10 && digit > kMax % 10)) return 0;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace pc::dos
