// The PC's clock and the refresh rate of mode 13h.
#pragma once

#include <chrono>
#include <cstdint>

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

// Whether the keyboard poll numbered `polls` (from 1) is due to refresh the display, and if so
// the next refresh is scheduled. The clock is read on the first and on every 32nd poll only: a
// pass of the demo costs well under a microsecond and a clock read a noticeable part of one.
inline bool refreshDueAtPoll(uint64_t polls, Clock::time_point& nextRefresh) {
    constexpr uint64_t kPollsPerClockRead = 32;
    if (polls != 1 && polls % kPollsPerClockRead != 0) return false;
    const Clock::time_point now = Clock::now();
    if (polls != 1 && now < nextRefresh) return false;
    scheduleNext(nextRefresh, now, kRefreshInterval);
    return true;
}

}  // namespace pc
