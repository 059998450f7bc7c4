// The pace of the keyboard poll under VGAFX_SPEED: a poll returns no earlier than one slot
// (1/speed seconds) after the previous one was due, so the program runs at most `speed` passes
// a second. While it waits the display keeps refreshing at its rate, and a key that arrives ends
// the wait at the next refresh.
#pragma once

#include <algorithm>
#include <chrono>

#include "machine/timing.h"

namespace pc {

struct PollPace {
    std::chrono::nanoseconds slot;  // 1/speed seconds
    // The catch-up rule: a poll that falls behind its due time by no more than this catches up
    // (the next ones come at once until the rate holds again); one further behind starts afresh
    // from now instead of running fast to catch up. Zero where a wait ends when it should; a
    // frame where it may end several milliseconds late (a browser).
    std::chrono::nanoseconds catchUp;
};

// When the next paced poll and the next refresh are due; set on the first poll.
struct PollTimes {
    Clock::time_point nextPoll{};
    Clock::time_point nextRefresh{};
};

// One paced poll. `clock` has now() and sleepUntil(time_point); refresh() shows the screen,
// keyWaiting() says whether the poll's answer is a key. Returns keyWaiting() as the poll ends.
template <typename PcClock, typename Refresh, typename KeyWaiting>
bool pacedPoll(const PollPace& pace, PollTimes& t, bool first, PcClock& clock, Refresh refresh,
               KeyWaiting keyWaiting) {
    Clock::time_point now = clock.now();
    if (first) t.nextPoll = t.nextRefresh = now;
    for (;;) {
        if (now >= t.nextRefresh) {
            refresh();
            scheduleNext(t.nextRefresh, now, kRefreshInterval);
            now = clock.now();
        }
        if (keyWaiting() || now >= t.nextPoll) break;
        clock.sleepUntil(std::min(t.nextPoll, t.nextRefresh));
        now = clock.now();
    }
    // Due times follow each other by the slot so the rate holds.
    t.nextPoll += pace.slot;
    if (t.nextPoll + pace.catchUp < now) t.nextPoll = now;
    return keyWaiting();
}

}  // namespace pc
