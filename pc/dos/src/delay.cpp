#include <dos.h>

#include "services.h"

void delay(unsigned milliseconds) {
    // A minute at a time, so that the microseconds fit the BIOS's 32 bits.
    while (milliseconds != 0) {
        const unsigned step = milliseconds < 60000 ? milliseconds : 60000;
        milliseconds -= step;
        if (pc::dos::biosWait(uint32_t{step} * 1000)) continue;
        // 18.2 ticks a second: 91 every 5000 ms, rounded up.
        const uint32_t ticks = (uint32_t{step} * 91 + 4999) / 5000;
        const uint32_t start = pc::dos::biosTicks();
        while (pc::dos::biosTicks() - start < ticks) {
        }
    }
}
