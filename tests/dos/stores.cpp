// STORES.COM: the DOS PC's stores into segment A000h, read back through GS with instructions of
// its own. Each case clears the bytes it checks, stores, and compares every checked byte, the
// neighbours included. Prints one line per case and "all stores as expected" at the end; the
// exit code is the number of failed cases.
#include <cstdint>
#include <cstdio>

#include <pc.h>

namespace {

uint8_t peek(uint16_t offset) {
    uint8_t value;
    asm volatile("movw %w1, %%gs\n\tmovb %%gs:(%2), %0"
                 : "=q"(value)
                 : "r"(pc::kVideoSegment), "r"(uint32_t{offset}));
    return value;
}

void poke(uint16_t offset, uint8_t value) {
    asm volatile("movw %w0, %%gs\n\tmovb %b1, %%gs:(%2)"
                 :
                 : "r"(pc::kVideoSegment), "q"(value), "r"(uint32_t{offset}));
}

struct Byte {
    uint16_t offset;
    uint8_t value;
};

struct Case {
    const char* name;
    void (*store)();
    uint8_t checked;  // how many of the bytes below
    Byte expected[8];
};

const Case kCases[] = {
    {"byte at 0", [] { pc::storeByte(0, 0x5A); }, 4, {{0xFFFF, 0}, {0, 0x5A}, {1, 0}, {2, 0}}},
    {"byte at FFFFh",
     [] { pc::storeByte(0xFFFF, 0x11); },
     4,
     {{0xFFFE, 0}, {0xFFFF, 0x11}, {0, 0}, {1, 0}}},
    {"word at 100, low byte first",
     [] { pc::storeWord(100, 0x1234); },
     4,
     {{99, 0}, {100, 0x34}, {101, 0x12}, {102, 0}}},
    {"word on the last two pixels",
     [] { pc::storeWord(63998, 0xBEEF); },
     4,
     {{63997, 0}, {63998, 0xEF}, {63999, 0xBE}, {64000, 0}}},
    {"word at FFFEh",
     [] { pc::storeWord(0xFFFE, 0x5678); },
     4,
     {{0xFFFD, 0}, {0xFFFE, 0x78}, {0xFFFF, 0x56}, {0, 0}}},
    {"word at FFFFh wraps to 0",
     [] { pc::storeWord(0xFFFF, 0xABCD); },
     4,
     {{0xFFFE, 0}, {0xFFFF, 0xCD}, {0, 0xAB}, {1, 0}}},
    {"no words", [] { pc::storeWords(300, 0x7777, 0); }, 3, {{299, 0}, {300, 0}, {301, 0}}},
    {"three words at 200",
     [] { pc::storeWords(200, 0x1234, 3); },
     8,
     {{199, 0},
      {200, 0x34},
      {201, 0x12},
      {202, 0x34},
      {203, 0x12},
      {204, 0x34},
      {205, 0x12},
      {206, 0}}},
    {"two words from an odd offset",
     [] { pc::storeWords(401, 0xA1B2, 2); },
     6,
     {{400, 0}, {401, 0xB2}, {402, 0xA1}, {403, 0xB2}, {404, 0xA1}, {405, 0}}},
    {"words up to the end of the segment",
     [] { pc::storeWords(0xFFFA, 0x4321, 3); },
     8,
     {{0xFFF9, 0},
      {0xFFFA, 0x21},
      {0xFFFB, 0x43},
      {0xFFFC, 0x21},
      {0xFFFD, 0x43},
      {0xFFFE, 0x21},
      {0xFFFF, 0x43},
      {0, 0}}},
    {"words over FFFFh wrap to 0",
     [] { pc::storeWords(0xFFFD, 0x1357, 2); },
     6,
     {{0xFFFC, 0}, {0xFFFD, 0x57}, {0xFFFE, 0x13}, {0xFFFF, 0x57}, {0, 0x13}, {1, 0}}},
};

}  // namespace

int main() {
    pc::setVideoMode(0x13);
    int failed = 0;
    for (const Case& c : kCases) {
        for (uint8_t i = 0; i < c.checked; ++i)
            poke(c.expected[i].offset, 0);
        c.store();
        bool ok = true;
        for (uint8_t i = 0; i < c.checked; ++i)
            ok = ok && peek(c.expected[i].offset) == c.expected[i].value;
        printf(c.name);
        printf(ok ? ": ok\n" : ": FAIL\n");
        if (!ok) ++failed;
    }
    pc::setVideoMode(0x03);
    if (failed == 0) printf("all stores as expected\n");
    return failed;
}
