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
    Byte expected[4];
};

const Case kCases[] = {
    {"byte at 0", [] { pc::storeByte(0, 0x5A); }, {{0xFFFF, 0}, {0, 0x5A}, {1, 0}, {2, 0}}},
    {"byte at FFFFh",
     [] { pc::storeByte(0xFFFF, 0x11); },
     {{0xFFFE, 0}, {0xFFFF, 0x11}, {0, 0}, {1, 0}}},
    {"word at 100, low byte first",
     [] { pc::storeWord(100, 0x1234); },
     {{99, 0}, {100, 0x34}, {101, 0x12}, {102, 0}}},
    {"word on the last two pixels",
     [] { pc::storeWord(63998, 0xBEEF); },
     {{63997, 0}, {63998, 0xEF}, {63999, 0xBE}, {64000, 0}}},
    {"word at FFFEh",
     [] { pc::storeWord(0xFFFE, 0x5678); },
     {{0xFFFD, 0}, {0xFFFE, 0x78}, {0xFFFF, 0x56}, {0, 0}}},
    {"word at FFFFh wraps to 0",
     [] { pc::storeWord(0xFFFF, 0xABCD); },
     {{0xFFFE, 0}, {0xFFFF, 0xCD}, {0, 0xAB}, {1, 0}}},
};

}  // namespace

int main() {
    pc::setVideoMode(0x13);
    int failed = 0;
    for (const Case& c : kCases) {
        for (const Byte& b : c.expected)
            poke(b.offset, 0);
        c.store();
        bool ok = true;
        for (const Byte& b : c.expected)
            ok = ok && peek(b.offset) == b.value;
        printf(c.name);
        printf(ok ? ": ok\n" : ": FAIL\n");
        if (!ok) ++failed;
    }
    pc::setVideoMode(0x03);
    if (failed == 0) printf("all stores as expected\n");
    return failed;
}
