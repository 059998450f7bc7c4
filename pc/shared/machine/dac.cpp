// The DAC's index state machine: three data bytes a register, six bits each.
#include "machine/dac.h"

namespace pc {
namespace {

constexpr uint8_t sixBits(uint8_t value) {
    return value & 0x3F;
}

}  // namespace

void Dac::setWriteIndex(uint8_t index) {
    writeIndex_ = index;
    // Restarts at red: a red or green already written for an unfinished register is dropped.
    writeStep_ = 0;
    readMode_ = false;
}

void Dac::writeData(uint8_t value) {
    if (writeStep_ < 2) {
        written_[writeStep_++] = sixBits(value);
        return;
    }
    // Red and green waited in written_, so a display never sees a half-changed colour.
    registers_[writeIndex_] = {written_[0], written_[1], sixBits(value)};
    writeIndex_ = static_cast<uint8_t>(writeIndex_ + 1);
    writeStep_ = 0;
}

void Dac::setReadIndex(uint8_t index) {
    readIndex_ = index;
    readStep_ = 0;
    // Only state() looks at this; reads and writes keep separate indices and steps, so neither
    // disturbs the other.
    readMode_ = true;
}

uint8_t Dac::readData() {
    const Rgb666& c = registers_[readIndex_];
    const uint8_t channel[3] = {c.r, c.g, c.b};
    const uint8_t value = channel[readStep_];
    if (++readStep_ == 3) {
        readStep_ = 0;
        readIndex_ = static_cast<uint8_t>(readIndex_ + 1);
    }
    return value;
}

void Dac::set(uint8_t index, Rgb666 colour) {
    // Masked, not scaled: 63 stays 63, but 64 becomes 0.
    registers_[index] = {sixBits(colour.r), sixBits(colour.g), sixBits(colour.b)};
}

}  // namespace pc
