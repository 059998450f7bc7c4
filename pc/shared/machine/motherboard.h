// What the BIOS services and the I/O ports of a PC reach: the video mode and memory, the DAC,
// the raster's status, the keyboard and the timer. Each PC implements it over its own machine;
// ports.cpp and bios.cpp turn port numbers and interrupt calls into these.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "machine/bios_key.h"
#include "machine/dac.h"

namespace pc {

class Motherboard {
  public:
    virtual ~Motherboard() = default;

    virtual uint8_t videoMode() = 0;
    virtual void setVideoMode(uint8_t mode) = 0;
    // A byte of the screen in mode 13h (offset 0 ... 63999).
    virtual uint8_t screenByte(uint16_t offset) = 0;
    virtual void setScreenByte(uint16_t offset, uint8_t value) = 0;
    // The DAC; a change to it shows at the next refresh.
    virtual Dac& dac() = 0;
    // A read of port 3DAh: may wait (until the retrace is due) before it answers.
    virtual uint8_t inputStatus() = 0;
    // INT 16h AH=00h: waits for a key and takes it. AH=01h: the key waiting, left there.
    virtual BiosKey waitForKey() = 0;
    virtual std::optional<BiosKey> keyWaiting() = 0;
    // The BIOS timer's ticks since the midnight before the program started, not wrapped.
    virtual uint64_t timerTicks() = 0;
    // One line on standard error ("vgafx: " and the message).
    virtual void report(const std::string& message) = 0;

    // The report of something this PC does not provide, the first time it is met only.
    void reportOnce(const std::string& what) {
        if (reported_.insert(what).second) report(what + " is not provided here");
    }
    // Which midnight the timer last told about (INT 1Ah AH=00h reports each one once).
    uint64_t timerDaysTold = 0;

  private:
    std::set<std::string> reported_;
};

}  // namespace pc
