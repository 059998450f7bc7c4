// The console input status service (INT 21h AH=0Bh). Each poll is also the moment the display
// may refresh: between passes is where a DOS program hands control to the machine.
#include <conio.h>

#include <algorithm>
#include <thread>

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/standard_input.h"
#include "machine/timing.h"

namespace pc {
namespace {

// Standard input that is not a terminal counts as a key waiting once it has data or is at its
// end (it is never read), unless the display has keys of its own. A terminal is left to the
// display that reads it, or else Enter in it is a key.
bool inputWaiting(const KeyboardState& k, const Display* display) {
    if (display != nullptr) {
        if (k.inputIsTerminal && display->ownsStandardInput()) return false;
        if (!k.inputIsTerminal && display->hasOwnKeys()) return false;
    }
    return standardInputReady();
}

}  // namespace

void refreshAndCheck(Machine& m) {
    KeyboardState& k = m.keyboard;
    k.screenIdle = false;
    if (m.display && m.mode == 0x13) {
        const bool changed = m.refreshed.changedSince({visibleScreen(), m.dac.registers()});
        k.screenIdle = !changed;
        m.display->refresh({visibleScreen(), m.dac.registers(), changed});
        if (m.recorder) m.recorder->refreshed({visibleScreen(), m.dac.registers()});
    }
    if (k.script.active() || k.keyWaiting) return;  // scripted runs ignore real input
    k.keyWaiting = (m.display && m.display->keyWaiting()) || inputWaiting(k, m.display.get());
}

int keyAnswer(const KeyboardState& k) {
    if (!k.buffer.empty() || k.getchHalves.holding()) return 1;
    // A script used up can type no more: the program is let go on to take a key, and getch()
    // ends it, as at the end of standard input.
    if (k.script.active()) return k.script.usedUp();
    return k.keyWaiting;
}

namespace {

int answer(const Machine& m) {
    return keyAnswer(m.keyboard);
}

// VGAFX_SPEED: a poll returns no earlier than 1/speed seconds after the previous one was due, so
// the program runs at most that many passes a second. While it waits the display keeps
// refreshing at its rate, and a key that arrives ends the wait at once.
int pacedPoll(Machine& m) {
    KeyboardState& k = m.keyboard;
    const std::chrono::nanoseconds slot{1'000'000'000 / *m.settings.speed};
    Clock::time_point now = Clock::now();
    if (k.polls == 1) k.nextPoll = k.nextRefresh = now;
    for (;;) {
        if (now >= k.nextRefresh) {
            refreshAndCheck(m);
            scheduleNext(k.nextRefresh, now, kRefreshInterval);
        }
        if (answer(m) || now >= k.nextPoll) break;
        std::this_thread::sleep_until(std::min(k.nextPoll, k.nextRefresh));
        now = Clock::now();
    }
    // Due times follow each other by the slot so the rate holds; a program slower than the cap
    // starts afresh instead of running fast to catch up.
    k.nextPoll += slot;
    if (k.nextPoll < now) k.nextPoll = now;
    return answer(m);
}

// A poll while the screen stands still and no key is waiting: instead of returning at once to
// a program that spins on kbhit(), it sleeps until the next refresh is due and refreshes then.
// A program that draws between polls never gets here, since its screen changes between
// refreshes. Scripted keys still to come (VGAFX_KEY_AFTER) count polls: until then a poll never
// rests.
int restingPoll(Machine& m) {
    KeyboardState& k = m.keyboard;
    std::this_thread::sleep_until(k.nextRefresh);
    scheduleNext(k.nextRefresh, Clock::now(), kRefreshInterval);
    refreshAndCheck(m);
    return answer(m);
}

}  // namespace
}  // namespace pc

int kbhit() {
    // Looked up once: a call per poll to find the machine costs a measurable part of a pass.
    static pc::Machine& m = pc::machine();
    ++m.keyboard.polls;
    if (m.keyboard.script.active()) [[unlikely]]
        m.keyboard.script.type(m.keyboard.polls, m.keyboard.buffer);
    if (m.recorder) [[unlikely]]
        m.recorder->poll({pc::visibleScreen(), m.dac.registers()});
    if (m.settings.speed) return pc::pacedPoll(m);
    if (pc::refreshDueAtPoll(m.keyboard.polls, m.keyboard.nextRefresh)) pc::refreshAndCheck(m);
    if (m.keyboard.screenIdle && !m.keyboard.script.pending() && !pc::answer(m)) [[unlikely]]
        return pc::restingPoll(m);
    return pc::answer(m);
}
