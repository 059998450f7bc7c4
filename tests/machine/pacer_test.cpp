// The paced keyboard poll (VGAFX_SPEED) on a clock the test moves: when each poll returns, for
// both catch-up rules, a program that falls behind, and a key that ends a wait.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "machine/pacer.h"

namespace {

using pc::Clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Time stands still until the pacer sleeps or the program works; a sleep may end late.
struct FakeClock {
    Clock::time_point t{};
    nanoseconds late{0};
    Clock::time_point now() const { return t; }
    void sleepUntil(Clock::time_point due) {
        if (due > t) t = due;
        t += late;
    }
};

constexpr nanoseconds kFrame = pc::kRefreshInterval;

struct Case {
    std::string name;
    nanoseconds slot;
    nanoseconds catchUp;
    std::vector<milliseconds> workBefore;  // the program's time before each poll
    std::vector<milliseconds> returnsAt;   // when each poll returns, from the first poll
};

TEST(Pacer, PollsReturnOnTheirSlotsAndCatchUpByTheRule) {
    const std::vector<Case> cases = {
        {"a program faster than the cap runs one poll a slot",
         milliseconds(10),
         nanoseconds(0),
         {milliseconds(0), milliseconds(0), milliseconds(0), milliseconds(0)},
         {milliseconds(0), milliseconds(10), milliseconds(20), milliseconds(30)}},
        {"without catching up, a pass that takes too long starts the slots afresh",
         milliseconds(10),
         nanoseconds(0),
         {milliseconds(0), milliseconds(0), milliseconds(25), milliseconds(0), milliseconds(0)},
         {milliseconds(0), milliseconds(10), milliseconds(35), milliseconds(35), milliseconds(45)}},
        {"catching up within a frame, the same pass keeps the slots where they were",
         milliseconds(10),
         kFrame,
         {milliseconds(0), milliseconds(0), milliseconds(25), milliseconds(0), milliseconds(0)},
         {milliseconds(0), milliseconds(10), milliseconds(35), milliseconds(35), milliseconds(40)}},
        {"further behind than a frame, the slots start afresh under either rule",
         milliseconds(10),
         kFrame,
         {milliseconds(0), milliseconds(0), milliseconds(50), milliseconds(0), milliseconds(0)},
         {milliseconds(0), milliseconds(10), milliseconds(60), milliseconds(60), milliseconds(70)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        pc::PollTimes times;
        const Clock::time_point start = clock.t;
        std::vector<milliseconds> returned;
        for (size_t i = 0; i < c.workBefore.size(); ++i) {
            clock.t += c.workBefore[i];
            const bool key = pc::pacedPoll(
                {c.slot, c.catchUp}, times, i == 0, clock, [] {}, [] { return false; });
            EXPECT_FALSE(key);
            returned.push_back(std::chrono::duration_cast<milliseconds>(clock.t - start));
        }
        EXPECT_EQ(returned, c.returnsAt);
    }
}

TEST(Pacer, TheDisplayRefreshesAtItsRateWhileAPollWaits) {
    FakeClock clock;
    pc::PollTimes times;
    std::vector<nanoseconds> refreshes;
    const auto refresh = [&] { refreshes.push_back(clock.t - Clock::time_point{}); };
    const auto noKey = [] { return false; };
    const pc::PollPace onePerSecond{milliseconds(1000), nanoseconds(0)};
    pc::pacedPoll(onePerSecond, times, true, clock, refresh, noKey);
    pc::pacedPoll(onePerSecond, times, false, clock, refresh, noKey);
    EXPECT_EQ(clock.t - Clock::time_point{}, milliseconds(1000));
    // The first poll's refresh at 0, then one a frame until the second poll is due.
    ASSERT_EQ(refreshes.size(), 1 + static_cast<size_t>(milliseconds(1000) / kFrame));
    for (size_t i = 0; i < refreshes.size(); ++i)
        EXPECT_EQ(refreshes[i], kFrame * static_cast<int64_t>(i)) << i;
}

TEST(Pacer, AKeyEndsTheWaitAtTheNextRefresh) {
    FakeClock clock;
    clock.late = milliseconds(2);  // a browser's sleeps end late; the key is still seen
    pc::PollTimes times;
    const Clock::time_point keyAt = Clock::time_point{} + milliseconds(20);
    const auto keyWaiting = [&] { return clock.t >= keyAt; };
    const pc::PollPace onePerSecond{milliseconds(1000), kFrame};
    EXPECT_FALSE(pc::pacedPoll(
        onePerSecond, times, true, clock, [] {}, keyWaiting));
    EXPECT_TRUE(pc::pacedPoll(
        onePerSecond, times, false, clock, [] {}, keyWaiting));
    // Woken at the first frame (late) before the key, at the second after it.
    EXPECT_EQ(clock.t - Clock::time_point{}, 2 * kFrame + milliseconds(2));
}

}  // namespace
