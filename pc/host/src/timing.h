// The PC's clock and the refresh rate of mode 13h.
#pragma once

#include <chrono>

namespace pc {

using Clock = std::chrono::steady_clock;

// 25.175 MHz dot clock / (800 x 449 dots a frame): the refresh rate of mode 13h, about 70.086 Hz.
inline constexpr std::chrono::nanoseconds kRefreshInterval{800LL * 449 * 1'000'000'000 /
                                                           25'175'000};

// Moves a due time on by one interval. It is scheduled from the due time, not from now, so the
// rate holds; after a stall that has left it behind, it starts afresh from now.
inline void scheduleNext(Clock::time_point& due, Clock::time_point now,
                         std::chrono::nanoseconds interval) {
    due += interval;
    if (due <= now) due = now + interval;
}

}  // namespace pc
