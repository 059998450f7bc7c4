// delay(): a wait during which the machine goes on refreshing the display at its rate.
#include <dos.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/timing.h"

void delay(unsigned milliseconds) {
    pc::Machine& m = pc::machine();
    pc::KeyboardState& k = m.keyboard;
    pc::Clock::time_point now = pc::Clock::now();
    const pc::Clock::time_point end = now + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (now >= k.nextRefresh) {
            pc::scheduleNext(k.nextRefresh, now, pc::kRefreshInterval);
            pc::refreshAndCheck(m);
        }
        if (now >= end) return;
        std::this_thread::sleep_until(std::min(end, k.nextRefresh));
        now = pc::Clock::now();
    }
}
