// TIMERUN.COM PROGRAM.COM: runs the program and prints how long it ran in the PC's own time, as
// counts of the timer chip (1 193 182 a second), read together with the BIOS tick count before
// and after. In an emulator that is emulated time, which host load does not enter.
//
// Channel 0 of the timer normally runs in mode 3, whose count falls twice per tick and so does
// not say where in the tick it is; for the run it is set to mode 2 with the same divisor
// (65536), which keeps the BIOS tick at its rate and makes the count fall once per tick.
#include <cstdint>
#include <cstdio>

#include "services.h"

namespace {

constexpr uint16_t kPitCommand = 0x43;
constexpr uint16_t kPitChannel0 = 0x40;

void out(uint16_t port, uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

uint8_t in(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

// Channel 0, low byte then high byte, the given mode, divisor 65536.
void setTimerMode(uint8_t mode) {
    asm volatile("cli");
    out(kPitCommand, static_cast<uint8_t>(0x30 | (mode << 1)));
    out(kPitChannel0, 0);
    out(kPitChannel0, 0);
    asm volatile("sti");
}

// The time since the BIOS tick count was 0, in timer counts. The tick is read again after the
// count: when it moved on meanwhile, the count may belong to either tick, so it is read anew.
uint64_t now() {
    for (;;) {
        const uint32_t ticks = pc::dos::biosTicks();
        asm volatile("cli");
        out(kPitCommand, 0x00);  // latch channel 0
        const uint8_t low = in(kPitChannel0);
        const uint8_t high = in(kPitChannel0);
        asm volatile("sti");
        const auto count = static_cast<uint16_t>(low | (high << 8));
        if (pc::dos::biosTicks() != ticks) continue;
        // The count falls from 65536 (read as 0) to 1 during each tick.
        const uint32_t elapsed = count == 0 ? 0 : 65536u - count;
        return uint64_t{ticks} * 65536u + elapsed;
    }
}

// The decimal digits of value.
const char* decimal(uint64_t value, char (&text)[21]) {
    char* p = text + sizeof text;
    *--p = '\0';
    do {
        // By 16-bit halves: a 64-bit division would need a library routine.
        uint32_t remainder = 0;
        uint64_t quotient = 0;
        for (int shift = 48; shift >= 0; shift -= 16) {
            const uint32_t part =
                (remainder << 16) | static_cast<uint32_t>((value >> shift) & 0xFFFF);
            quotient |= uint64_t{part / 10} << shift;
            remainder = part % 10;
        }
        *--p = static_cast<char>('0' + remainder);
        value = quotient;
    } while (value != 0);
    return p;
}

// The command tail, from offset 81h of the program segment prefix, as a zero-terminated name.
void programName(uint16_t segment, char (&name)[128]) {
    const uint16_t end = 0x81 + pc::dos::farByte(segment, 0x80);
    uint16_t at = 0x81;
    while (at < end && pc::dos::farByte(segment, at) == ' ')
        ++at;
    uint16_t n = 0;
    for (; at < end && n < 127; ++at) {
        const auto c = static_cast<char>(pc::dos::farByte(segment, at));
        if (c == ' ' || c == '\r') break;
        name[n++] = c;
    }
    name[n] = '\0';
}

uint16_t codeSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// INT 21h AH=4Bh AL=00h, load and run a program. DOS 2 returns with every register but CS and
// IP changed, so the stack pointer is kept in the code segment and the segment registers are
// taken from CS again.
struct [[gnu::packed]] ExecBlock {
    uint16_t environment;  // 0: a copy of ours
    uint16_t tailOffset, tailSegment;
    uint16_t fcb1Offset, fcb1Segment;
    uint16_t fcb2Offset, fcb2Segment;
};

uint32_t savedStack;

bool run(const char* name) {
    static const char emptyTail[2] = {0, '\r'};
    const uint16_t segment = codeSegment();
    const ExecBlock block{0,      pc::dos::nearAddress(emptyTail), segment, 0x5C, segment, 0x6C,
                          segment};
    uint16_t ax = 0x4B00;
    uint16_t dx = pc::dos::nearAddress(name);
    uint16_t bx = pc::dos::nearAddress(&block);
    bool failed;
    asm volatile(
        "pushl %%ebp\n\t"
        "movl %%esp, %%cs:%c[saved]\n\t"
        "int $0x21\n\t"
        "movw %%cs, %%cx\n\t"
        "movw %%cx, %%ss\n\t"
        "movl %%cs:%c[saved], %%esp\n\t"
        "movw %%cx, %%ds\n\t"
        "movw %%cx, %%es\n\t"
        "popl %%ebp\n\t"
        "movw $0xA000, %%cx\n\t"
        "movw %%cx, %%fs"
        : "=@ccc"(failed), "+a"(ax), "+d"(dx), "+b"(bx)
        : [saved] "i"(&savedStack)
        : "ecx", "esi", "edi", "memory");
    return !failed;
}

}  // namespace

int main() {
    char name[128];
    programName(codeSegment(), name);
    if (name[0] == '\0') {
        printf("usage: TIMERUN PROGRAM.COM\n");
        return 2;
    }
    // Keep 64 KiB, so that there is memory for the program.
    uint16_t error = 0;
    pc::dos::int21(0x4A00, 0x1000, 0, 0, error);
    if (error != 0) {
        printf("TIMERUN: cannot free memory\n");
        return 2;
    }
    setTimerMode(2);
    const uint64_t start = now();
    const bool ran = run(name);
    const uint64_t end = now();
    setTimerMode(3);
    if (!ran) {
        printf("TIMERUN: cannot run the program\n");
        return 2;
    }
    char digits[21];
    printf("timer counts: ");
    printf(decimal(end - start, digits));
    printf("\n");
    return 0;
}
