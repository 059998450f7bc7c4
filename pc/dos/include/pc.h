// pc.h: the machine as the graphics library sees it, on a real-mode PC under DOS.
//
// The start-up code loads FS with A000h, the VGA framebuffer, and FS keeps that value for the
// whole run: nothing else in the program uses FS, and every DOS or BIOS call of the runtime
// loads it again afterwards. So a store into the segment is a single instruction.
#pragma once

#if __cplusplus < 202002L
#error "pc.h needs C++20 or later: compile with -std=c++20"
#else

#include <cstdint>

namespace pc {

inline constexpr uint16_t kVideoSegment = 0xA000;

// Whether code space is scarce on this PC. Where the library has a small loop and a faster,
// larger one for the same pixels, it takes the small one only when this is true. A .COM program
// lives in one 64 KiB segment, and PIXSHOW.COM is kept under 6 KiB.
inline constexpr bool kSmallCode = true;

// Byte store into segment A000h. The offset is passed zero-extended: code built with -m16 uses
// 32-bit addressing, and real mode faults on any offset above FFFFh.
inline void storeByte(uint16_t offset, uint8_t value) noexcept {
    asm volatile("movb %b1, %%fs:(%0)" : : "r"(uint32_t{offset}), "qi"(value));
}

// 16-bit little-endian store into segment A000h: the low byte at offset, the high byte at the
// next offset. A word at offset FFFFh would run past the segment limit, which a 386 in real mode
// faults on, so that one offset is stored as two bytes, the second wrapping to offset 0.
inline void storeWord(uint16_t offset, uint16_t value) noexcept {
    if (offset == 0xFFFF) {
        storeByte(0xFFFF, static_cast<uint8_t>(value));
        storeByte(0, static_cast<uint8_t>(value >> 8));
        return;
    }
    asm volatile("movw %w1, %%fs:(%0)" : : "r"(uint32_t{offset}), "ri"(value));
}

// count 16-bit stores of value at offset, offset + 2, ..., each exactly as storeWord makes it,
// with one string instruction (rep stosw) through ES, which is pointed at the framebuffer for
// it and given back its usual value (that of DS) afterwards. A run that reaches the end of the
// segment is stored word by word instead, so that its words wrap as storeWord's do.
inline void storeWords(uint16_t offset, uint16_t value, uint16_t count) noexcept {
    if (uint32_t{offset} + 2u * count > 0x10000u) {
        for (; count != 0; --count, offset = static_cast<uint16_t>(offset + 2))
            storeWord(offset, value);
        return;
    }
    uint32_t di = offset;
    uint32_t cx = count;
    asm volatile(
        "pushw %%es\n\t"
        "pushw %%fs\n\t"
        "popw %%es\n\t"
        "rep stosw\n\t"
        "popw %%es"
        : "+D"(di), "+c"(cx)
        : "a"(value)
        : "memory");
}

// INT 10h AH=00h, set video mode: 13h enters 320 x 200 x 256 (screen cleared, default palette),
// 03h the 80 x 25 colour text mode. Leaving 13h first writes VGAFX_DUMP, if it is set, and then
// shows the lines the PC held while the screen could not show them.
void setVideoMode(uint8_t mode);

}  // namespace pc

#endif  // C++20
