// The registers an interrupt call carries (union REGS of <dos.h>), as the 16 bytes of its object
// representation: AX BX CX DX SI DI, the carry flag and the flags, 16 bits each, little-endian,
// so that AL is byte 0 and AH byte 1. Copied in and out with memcpy, so the PC's own code never
// reads a union member other than the one last written.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace pc {

class Registers {
  public:
    enum Word : uint8_t { kAx, kBx, kCx, kDx, kSi, kDi, kCflag, kFlags, kWordCount };
    enum Byte : uint8_t { kAl, kAh, kBl, kBh, kCl, kCh, kDl, kDh };
    static constexpr size_t kBytes = 2 * kWordCount;
    static constexpr uint16_t kCarryFlag = 0x0001;  // bit 0 of FLAGS
    static constexpr uint16_t kZeroFlag = 0x0040;   // bit 6 of FLAGS

    // From and to an object laid out as 16 bytes in this order (union REGS).
    template <typename Regs>
    static Registers from(const Regs& regs) {
        static_assert(sizeof(Regs) == kBytes, "union REGS is eight 16-bit words");
        Registers r;
        std::memcpy(r.bytes_.data(), &regs, kBytes);
        return r;
    }
    template <typename Regs>
    void to(Regs& regs) const {
        static_assert(sizeof(Regs) == kBytes, "union REGS is eight 16-bit words");
        std::memcpy(&regs, bytes_.data(), kBytes);
    }

    uint16_t word(Word w) const {
        return static_cast<uint16_t>(bytes_[2 * w] | bytes_[2 * w + 1] << 8);
    }
    void setWord(Word w, uint16_t value) {
        bytes_[2 * w] = static_cast<uint8_t>(value);
        bytes_[2 * w + 1] = static_cast<uint8_t>(value >> 8);
    }
    uint8_t byte(Byte b) const { return bytes_[b]; }
    void setByte(Byte b, uint8_t value) { bytes_[b] = value; }

    // FLAGS bit `flag` and, for the carry, x.cflag with it.
    void setCarry(bool on) {
        setWord(kCflag, on ? 1 : 0);
        setFlag(kCarryFlag, on);
    }
    void setFlag(uint16_t flag, bool on) {
        const uint16_t flags = word(kFlags);
        setWord(kFlags, static_cast<uint16_t>(on ? flags | flag : flags & ~flag));
    }

  private:
    std::array<uint8_t, kBytes> bytes_{};
};

}  // namespace pc
