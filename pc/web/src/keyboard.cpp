// The console input status service (INT 21h AH=0Bh). Each poll is also the moment the canvas may
// refresh and the program hands control to the browser: between passes is where a DOS program
// hands control to the machine, and a page whose script never returns freezes.
#include <conio.h>

#include <algorithm>
#include <chrono>

#include "machine.h"
#include "page.h"

namespace pc {
namespace {

// Shows the segment, lets the browser run what is waiting, and notes a key that has arrived.
void refreshAndYield(Machine& m) {
    if (m.mode == 0x13) vgafx_page_show(visibleScreen().data());
    vgafx_page_yield();
    if (m.settings.keyAfter || m.keyboard.keyWaiting) return;  // scripted runs ignore real input
    m.keyboard.keyWaiting = vgafx_page_key_waiting() != 0;
}

int answer(const Machine& m) {
    if (m.settings.keyAfter) return m.keyboard.polls >= *m.settings.keyAfter;
    return m.keyboard.keyWaiting;
}

// VGAFX_SPEED: a poll returns no earlier than 1/speed seconds after the previous one was due.
// While it waits the canvas keeps refreshing at its rate and the browser runs; a key that
// arrives ends the wait at the next refresh.
int pacedPoll(Machine& m) {
    PageKeyboard& k = m.keyboard;
    const std::chrono::nanoseconds slot{1'000'000'000 / *m.settings.speed};
    Clock::time_point now = Clock::now();
    if (k.polls == 1) k.nextPoll = k.nextRefresh = now;
    for (;;) {
        if (now >= k.nextRefresh) {
            refreshAndYield(m);
            scheduleNext(k.nextRefresh, now, kRefreshInterval);
            now = Clock::now();
        }
        if (answer(m) || now >= k.nextPoll) break;
        const std::chrono::duration<double, std::milli> wait =
            std::min(k.nextPoll, k.nextRefresh) - now;
        vgafx_page_sleep(wait.count());
        now = Clock::now();
    }
    // Due times follow each other by the slot so the rate holds. A browser wakes a sleeper up to
    // several milliseconds late, so polls that fall behind by less than a frame catch up at once;
    // a program further behind than that starts afresh instead of running fast to catch up.
    k.nextPoll += slot;
    if (k.nextPoll + kRefreshInterval < now) k.nextPoll = now;
    return answer(m);
}

}  // namespace
}  // namespace pc

int kbhit() {
    pc::Machine& m = pc::machine();
    ++m.keyboard.polls;
    if (m.settings.speed) return pc::pacedPoll(m);
    if (pc::refreshDueAtPoll(m.keyboard.polls, m.keyboard.nextRefresh)) pc::refreshAndYield(m);
    return pc::answer(m);
}
