// The DOS and BIOS services the runtime uses, as inline assembly. Each service call loads FS
// with A000h again afterwards (see pc.h): a resident program or BIOS may use FS without
// restoring it.
#pragma once

#include <cstdint>

#include <pc.h>

namespace pc::dos {

inline constexpr uint16_t kStandardOutput = 1;
inline constexpr uint16_t kStandardError = 2;

// The near address of an object in the program's segment, as DOS takes it in DX or SI.
inline uint16_t nearAddress(const void* p) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

// The program's own segment, which DS holds.
inline uint16_t dataSegment() {
    uint16_t ds;
    asm("movw %%ds, %0" : "=r"(ds));
    return ds;
}

// INT 21h with AX, BX, CX and DX as given; DS and ES are those of the program. Returns AX. DOS
// sets the carry flag on an error, with the error code in AX: then error is set to the code too
// (and left as it was otherwise), so that a run of calls can be checked once at its end.
inline uint16_t int21(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t& error) {
    asm volatile(
        "int $0x21\n\t"
        "jnc 1f\n\t"
        "movw %%ax, %[error]\n"
        "1:\n\t"
        "movw %w[video], %%fs"
        : "+a"(ax), [error] "+rm"(error), "+b"(bx), "+c"(cx), "+d"(dx)
        : [video] "r"(kVideoSegment)
        : "memory", "cc");
    return ax;
}

// The same for a call whose errors do not matter.
inline uint16_t int21(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    asm volatile(
        "int $0x21\n\t"
        "movw %w[video], %%fs"
        : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
        : [video] "r"(kVideoSegment)
        : "memory", "cc");
    return ax;
}

// INT 21h AH=40h, write CX bytes from segment:offset to a handle, DS switched for the call;
// returns the number of bytes written, and sets error as int21 does.
[[gnu::always_inline]] inline uint16_t writeFar(uint16_t handle, uint16_t segment, uint16_t offset,
                                                uint16_t count, uint16_t& error) {
    uint16_t ax = 0x4000;
    asm volatile(
        "pushw %%ds\n\t"
        "movw %w[segment], %%ds\n\t"
        "int $0x21\n\t"
        "popw %%ds\n\t"
        "jnc 1f\n\t"
        "movw %%ax, %[error]\n"
        "1:\n\t"
        "movw %w[video], %%fs"
        : "+a"(ax), [error] "+rm"(error), "+b"(handle), "+c"(count), "+d"(offset)
        : [segment] "r"(segment), [video] "r"(kVideoSegment)
        : "memory", "cc");
    return ax;
}

// INT 10h AH=00h, set video mode. Video BIOSes are known to change more registers than they
// document (BP among them on some), so everything but ESP is treated as clobbered.
inline void setMode(uint8_t mode) {
    uint32_t eax = mode;  // AH=00h, AL=mode
    asm volatile(
        "pushl %%ebp\n\t"
        "int $0x10\n\t"
        "popl %%ebp\n\t"
        "movw $0xA000, %%ax\n\t"
        "movw %%ax, %%fs"
        : "+a"(eax)
        :
        : "ebx", "ecx", "edx", "esi", "edi", "memory", "cc");
}

// INT 15h AH=86h, wait CX:DX microseconds (the BIOS of every AT-class PC); false when the BIOS
// reports that it cannot.
inline bool biosWait(uint32_t microseconds) {
    bool failed;
    asm volatile(
        "int $0x15\n\t"
        "movw %w[video], %%fs"
        : "=@ccc"(failed)
        : "a"(uint16_t{0x8600}), "c"(static_cast<uint16_t>(microseconds >> 16)),
          "d"(static_cast<uint16_t>(microseconds)), [video] "r"(kVideoSegment)
        : "memory");
    return !failed;
}

// INT 16h AH=01h: whether a key is in the BIOS keyboard buffer (the zero flag clear).
inline bool biosKeyWaiting() {
    bool none;
    asm volatile(
        "int $0x16\n\t"
        "movw %w[video], %%fs"
        : "=@ccz"(none)
        : "a"(uint16_t{0x0100}), [video] "r"(kVideoSegment)
        : "memory");
    return !none;
}

// INT 16h AH=00h: takes the key at the head of the BIOS keyboard buffer, waiting for one: AH its
// scan code, AL its ASCII code.
inline uint16_t biosTakeKey() {
    uint16_t ax = 0x0000;
    asm volatile(
        "int $0x16\n\t"
        "movw %w[video], %%fs"
        : "+a"(ax)
        : [video] "r"(kVideoSegment)
        : "memory", "cc");
    return ax;
}

// INT 16h AH=05h: puts a key (CH scan code, CL ASCII code) at the tail of the BIOS keyboard
// buffer, as if typed; false when the buffer is full.
inline bool biosStoreKey(uint16_t key) {
    uint16_t ax = 0x0500;
    asm volatile(
        "int $0x16\n\t"
        "movw %w[video], %%fs"
        : "+a"(ax)
        : "c"(key), [video] "r"(kVideoSegment)
        : "memory", "cc");
    return (ax & 0xFF) == 0;
}

// The BIOS tick count, 18.2 a second: the dword at 0040:006Ch, read through GS.
inline uint32_t biosTicks() {
    uint32_t ticks;
    asm volatile("movw %w1, %%gs\n\tmovl %%gs:0x6C, %0" : "=r"(ticks) : "r"(uint16_t{0x40}));
    return ticks;
}

// The byte at segment:offset, read through GS (which nothing else uses).
inline uint8_t farByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile(
        "movw %w1, %%gs\n\t"
        "movb %%gs:(%2), %0"
        : "=q"(value)
        : "r"(segment), "r"(uint32_t{offset}));
    return value;
}

}  // namespace pc::dos
