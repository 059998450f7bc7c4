// The machine as the BIOS services and the I/O ports reach it (ports.h, bios.h).
#pragma once

#include "machine/machine.h"
#include "machine/motherboard.h"

namespace pc {

class MachineBoard : public Motherboard {
  public:
    explicit MachineBoard(Machine& m) : m_(m) {}

    uint8_t videoMode() override { return m_.mode; }
    void setVideoMode(uint8_t mode) override;
    uint8_t screenByte(uint16_t offset) override;
    void setScreenByte(uint16_t offset, uint8_t value) override;
    Dac& dac() override { return m_.dac; }
    uint8_t inputStatus() override;
    BiosKey waitForKey() override;
    std::optional<BiosKey> keyWaiting() override;
    uint64_t timerTicks() override;
    void report(const std::string& message) override;

  private:
    Machine& m_;
};

// The one board of the process, over machine().
MachineBoard& board();

}  // namespace pc
