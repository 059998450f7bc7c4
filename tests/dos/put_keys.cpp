// PUTKEYS.COM: puts the keystrokes its command line names into the BIOS keyboard buffer through
// INT 16h AH=05h, as if they had been typed: each word four hexadecimal digits, the scan code and
// then the ASCII code (1E61 is a, 4800 Up, 011B Esc). ERRORLEVEL 1 when a word is not four hex
// digits or the buffer was full.

#include <cstdint>

// The program segment prefix at offset 0 (placed by the linker script); the command line is at
// 80h, its length first.
extern "C" const char programSegmentPrefix[256];

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool storeKey(uint16_t key) {
    uint16_t ax = 0x0500;
    asm volatile("int $0x16" : "+a"(ax) : "c"(key) : "memory", "cc");
    return (ax & 0xFF) == 0;
}

}  // namespace

int main() {
    const char* tail = programSegmentPrefix + 0x81;
    const char* const end = tail + static_cast<uint8_t>(programSegmentPrefix[0x80]);
    while (tail < end) {
        if (*tail == ' ') {
            ++tail;
            continue;
        }
        uint16_t key = 0;
        for (int i = 0; i < 4; ++i, ++tail) {
            const int digit = tail < end ? hexDigit(*tail) : -1;
            if (digit < 0) return 1;
            key = static_cast<uint16_t>(key << 4 | digit);
        }
        if (!storeKey(key)) return 1;
    }
    return 0;
}
