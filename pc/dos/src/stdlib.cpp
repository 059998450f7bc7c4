// rand, srand, abs and atoi of the C library (exit is in the start-up code).
#include <cstdint>
#include <cstdlib>

namespace {

// The C standard's example generator: a 32-bit linear congruential state.
uint32_t randState = 1;

}  // namespace

int rand() {
    randState = randState * 1103515245u + 12345u;  // unsigned, so the product wraps modulo 2^32
    return static_cast<int>((randState >> 16) & 0x7FFF);
}

void srand(unsigned seed) {
    randState = seed;
}

int abs(int value) {
    const auto magnitude = static_cast<unsigned>(value);
    return static_cast<int>(value < 0 ? 0u - magnitude : magnitude);
}

int atoi(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))  // the C locale's white space
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    unsigned value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<unsigned>(*text - '0');
    return static_cast<int>(negative ? 0u - value : value);
}
