// pc.h: the machine as the graphics library sees it, on a POSIX host.
//
// Segment A000h is 65536 bytes of ordinary memory; the first 64000 are what the display shows.
// Stores are inline so that the library's inner loops compile to plain memory writes.
#pragma once

#if __cplusplus < 202002L
#error "pc.h needs C++20 or later: compile with -std=c++20"
#else

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

namespace pc {

inline constexpr uint32_t kSegmentBytes = 65536;
inline constexpr uint16_t kScreenWidth = 320;
inline constexpr uint16_t kScreenHeight = 200;
inline constexpr uint16_t kScreenBytes = kScreenWidth * kScreenHeight;

static_assert(uint32_t{kScreenWidth} * kScreenHeight <= kSegmentBytes,
              "320 x 200 fits an unsigned 16-bit offset");

// Whether code space is scarce on this PC. Where the library has a small loop and a faster,
// larger one for the same pixels, it takes the small one only when this is true. The host has
// room to spare.
inline constexpr bool kSmallCode = false;

namespace detail {
struct VideoSegment {
    alignas(64) uint8_t bytes[kSegmentBytes];
};
static_assert(sizeof(VideoSegment) == kSegmentBytes, "segment A000h is 64 KiB");
extern VideoSegment segmentA000;

// value as its two bytes lie in memory on a little-endian machine, low byte first.
constexpr uint16_t littleEndian(uint16_t value) noexcept {
    if constexpr (std::endian::native == std::endian::big) {
        return static_cast<uint16_t>(value >> 8 | value << 8);
    }
    return value;
}

// Eight copies of the stored word in one 16-byte store (the compiler makes one of the eight).
inline void storeEightWords(uint8_t* at, uint16_t stored) noexcept {
    for (uint32_t k = 0; k < 16; k += 2)
        std::memcpy(at + k, &stored, 2);
}

// Runs of this many words and more are long: a byte fill or a loop.
inline constexpr uint16_t kLongRunWords = 32;

// A byte fill of `bytes` bytes from first on, with std::memset, which the C library makes with
// the widest stores the processor has. The length is hidden from the compiler, which would
// otherwise, knowing it small, expand the fill as rep stos, several times slower at these
// lengths than the library's stores.
inline void fillBytes(uint8_t* first, uint8_t value, std::size_t bytes) noexcept {
    asm("" : "+r"(bytes));
    std::memset(first, value, bytes);
}

// count >= kLongRunWords words of two different bytes from first on, all inside the segment:
// 16-byte blocks, the last one ending on the run's end. Out of line, so that a loop of runs keeps
// its registers for its own work.
[[gnu::noinline]] inline void storeLongRun(uint8_t* first, uint16_t stored, uint16_t count) {
    uint8_t* const last = first + 2u * count;
    for (uint8_t* at = first; last - at > 16; at += 16)
        storeEightWords(at, stored);
    storeEightWords(last - 16, stored);
}
}  // namespace detail

// Byte store into segment A000h. Every 16-bit offset lies inside the segment.
inline void storeByte(uint16_t offset, uint8_t value) noexcept {
    detail::segmentA000.bytes[offset] = value;
}

// 16-bit little-endian store into segment A000h: the low byte at offset, the high byte at the
// next offset, which wraps to 0 at the end of the segment as the real-mode offset does.
// Below the last offset it is one 16-bit store, so that a run of them can become wider stores;
// a caller whose offsets stay below 0xFFFF lets the compiler drop the wrap test altogether.
inline void storeWord(uint16_t offset, uint16_t value) noexcept {
    if (offset != 0xFFFF) [[likely]] {
        const uint16_t stored = detail::littleEndian(value);
        std::memcpy(detail::segmentA000.bytes + offset, &stored, 2);
    } else {
        detail::segmentA000.bytes[0xFFFF] = static_cast<uint8_t>(value);
        detail::segmentA000.bytes[0] = static_cast<uint8_t>(value >> 8);
    }
}

// count 16-bit little-endian stores of value at offset, offset + 2, ..., each exactly as
// storeWord makes it. A run inside the segment takes a few wide stores from both ends, which
// overlap unless they meet: two or four of 16 bytes from 8 words on, four or two of 4 bytes
// below, one of 2 for a single word. A long run of two equal bytes is a byte fill, any other
// long run a loop of 16-byte blocks. A run that reaches past the end of the segment goes word by
// word, wrapping.
[[gnu::always_inline]] inline void storeWords(uint16_t offset, uint16_t value,
                                              uint16_t count) noexcept {
    const uint32_t end = uint32_t{offset} + 2u * count;
    if (end > kSegmentBytes) [[unlikely]] {
        for (; count != 0; --count, offset = static_cast<uint16_t>(offset + 2))
            storeWord(offset, value);
        return;
    }
    uint8_t* const first = detail::segmentA000.bytes + offset;
    uint8_t* const last = detail::segmentA000.bytes + end;  // one past the run
    const uint16_t stored = detail::littleEndian(value);
    if (count >= 8) {  // the length classes as a tree, each two tests deep below this one
        if (count >= detail::kLongRunWords) {
            // Two equal bytes: the words of two equal bytes are the multiples of 0101h, a test
            // a compiler can see through where the caller made value as colour * 0101h.
            if (value % 0x0101 == 0)
                detail::fillBytes(first, static_cast<uint8_t>(value), 2u * count);
            else
                detail::storeLongRun(first, stored, count);
        } else if (count >= 16) {
            detail::storeEightWords(first, stored);
            detail::storeEightWords(first + 16, stored);
            detail::storeEightWords(last - 32, stored);
            detail::storeEightWords(last - 16, stored);
        } else {
            detail::storeEightWords(first, stored);
            detail::storeEightWords(last - 16, stored);
        }
    } else if (count >= 2) {
        const uint32_t two = stored * uint32_t{0x0001'0001};
        if (count >= 4) {  // four words from each end, as two stores of two each
            std::memcpy(first, &two, 4);
            std::memcpy(first + 4, &two, 4);
            std::memcpy(last - 8, &two, 4);
            std::memcpy(last - 4, &two, 4);
        } else {
            std::memcpy(first, &two, 4);
            std::memcpy(last - 4, &two, 4);
        }
    } else if (count == 1) {
        std::memcpy(first, &stored, 2);
    }
}

// INT 10h AH=00h: 13h enters the 320 x 200 x 256 graphics mode (segment cleared, default
// palette, display opened); 03h returns to the 80 x 25 text console (display closed).
void setVideoMode(uint8_t mode);

// The whole segment, read-only: for tests and tools that look at what the library drew.
std::span<const uint8_t, kSegmentBytes> videoMemory() noexcept;

}  // namespace pc

#endif  // C++20
