// A motherboard made of plain values, so the ports and the BIOS can be driven and looked at.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "machine/motherboard.h"
#include "machine/palette.h"

namespace test {

// Tests set the public fields to choose what the ports and the BIOS will see, and read the same
// fields to learn what was done.
class FakeBoard : public pc::Motherboard {
  public:
    FakeBoard() { dac_.load(pc::defaultPalette()); }

    uint8_t videoMode() override { return mode; }
    void setVideoMode(uint8_t m) override {
        modesSet.push_back(m);
        mode = m;
    }
    // at() throws from offset 64000 on, so a missing range check fails the test and does not touch
    // memory past the array.
    uint8_t screenByte(uint16_t offset) override { return screen.at(offset); }
    void setScreenByte(uint16_t offset, uint8_t value) override { screen.at(offset) = value; }
    pc::Dac& dac() override { return dac_; }
    uint8_t inputStatus() override { return status; }
    // Nothing waits here: front() on an empty deque is undefined, so a test must queue a key
    // before any call that takes one.
    pc::BiosKey waitForKey() override {
        const pc::BiosKey key = keys.front();
        keys.pop_front();
        return key;
    }
    // Hands out a copy and leaves the key queued for waitForKey().
    std::optional<pc::BiosKey> keyWaiting() override {
        if (keys.empty()) return std::nullopt;
        return keys.front();
    }
    uint64_t timerTicks() override { return ticks; }
    void report(const std::string& message) override { lines.push_back(message); }

    uint8_t mode = 0x13;
    std::vector<uint8_t> modesSet;
    std::array<uint8_t, 64000> screen{};
    uint8_t status = 0;
    std::deque<pc::BiosKey> keys;
    uint64_t ticks = 0;
    std::vector<std::string> lines;

  private:
    pc::Dac dac_;
};

}  // namespace test
