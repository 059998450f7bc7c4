// delay(): a wait during which the machine goes on refreshing the display at its rate.
#include <dos.h>

#include <algorithm>
#include <chrono>

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/timing.h"
#include "platform.h"

void delay(unsigned milliseconds) {
    pc::Machine& m = pc::machine();
    pc::KeyboardState& k = m.keyboard;
    pc::Clock::time_point now = pc::Clock::now();
    const pc::Clock::time_point end = now + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (now >= k.times.nextRefresh) {
            pc::scheduleNext(k.times.nextRefresh, now, pc::kRefreshInterval);
            pc::refreshAndCheck(m);
        }
        if (now >= end) return;
        pc::sleepUntil(std::min(end, k.times.nextRefresh));
        now = pc::Clock::now();
    }
}
