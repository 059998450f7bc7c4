// The VGA's DAC: 256 colour registers of 6-bit red, green and blue, reached through ports 3C7h
// (read index), 3C8h (write index) and 3C9h (data), and through INT 10h AX=1010h / 1015h.
#pragma once

#include <cstdint>

#include "machine/palette.h"

namespace pc {

class Dac {
  public:
    // The registers as the display shows them.
    const Palette& registers() const { return registers_; }
    // Loads all 256 registers at once (INT 10h AH=00h installs the default table this way).
    void load(const Palette& palette) { registers_ = palette; }

    // OUT 3C8h: the register the next three writes of 3C9h fill.
    void setWriteIndex(uint8_t index);
    // OUT 3C9h: red, then green, then blue, of which the DAC keeps the low 6 bits. The register
    // changes when its blue arrives, all three at once; the index then moves on, 255 to 0.
    void writeData(uint8_t value);
    // OUT 3C7h: the register the next three reads of 3C9h give.
    void setReadIndex(uint8_t index);
    // IN 3C9h: red, then green, then blue of the read register; the index then moves on.
    uint8_t readData();
    // IN 3C8h: the write index.
    uint8_t writeIndex() const { return writeIndex_; }
    // IN 3C7h: the DAC state, 00h after a write index was set, 03h after a read index.
    uint8_t state() const { return readMode_ ? 0x03 : 0x00; }

    // INT 10h AX=1010h and AX=1015h: one register, without touching the port indices.
    void set(uint8_t index, Rgb666 colour);
    Rgb666 get(uint8_t index) const { return registers_[index]; }

  private:
    Palette registers_{};
    uint8_t writeIndex_ = 0;
    uint8_t writeStep_ = 0;  // 0 red, 1 green, 2 blue comes next
    uint8_t written_[2] = {0, 0};
    uint8_t readIndex_ = 0;
    uint8_t readStep_ = 0;
    bool readMode_ = false;
};

}  // namespace pc
