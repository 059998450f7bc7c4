// The console input status service (INT 21h AH=0Bh). Each poll is also the moment the display
// may refresh: between passes is where a DOS program hands control to the machine.
#include <conio.h>

#include <chrono>

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/pacer.h"
#include "machine/timing.h"
#include "platform.h"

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
    letSurroundingsRun();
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

// The PC's clock, as the pacer reads it.
struct MachineClock {
    static Clock::time_point now() { return Clock::now(); }
    static void sleepUntil(Clock::time_point due) { pc::sleepUntil(due); }
};

int pacedKbhit(Machine& m) {
    const PollPace pace{std::chrono::nanoseconds{1'000'000'000 / *m.settings.speed},
                        pacedPollCatchUp()};
    MachineClock clock;
    return pc::pacedPoll(
        pace, m.keyboard.times, m.keyboard.polls == 1, clock, [&m] { refreshAndCheck(m); },
        [&m] { return answer(m) != 0; });
}

// A poll while the screen stands still and no key is waiting: instead of returning at once to
// a program that spins on kbhit(), it sleeps until the next refresh is due and refreshes then.
// A program that draws between polls never gets here, since its screen changes between
// refreshes. Scripted keys still to come (VGAFX_KEY_AFTER) count polls: until then a poll never
// rests.
int restingPoll(Machine& m) {
    KeyboardState& k = m.keyboard;
    pc::sleepUntil(k.times.nextRefresh);
    scheduleNext(k.times.nextRefresh, Clock::now(), kRefreshInterval);
    refreshAndCheck(m);
    return answer(m);
}

}  // namespace
}  // namespace pc

int kbhit() {
    // Looked up once: a call per poll to find the machine costs a measurable part of a pass.
    static pc::Machine& m = pc::machine();
    ++m.keyboard.polls;
    if (m.keyboard.script.due(m.keyboard.polls)) [[unlikely]]
        m.keyboard.script.type(m.keyboard.polls, m.keyboard.buffer);
    if (m.recorder) [[unlikely]]
        m.recorder->poll({pc::visibleScreen(), m.dac.registers()});
    if (m.settings.speed) return pc::pacedKbhit(m);
    if (pc::refreshDueAtPoll(m.keyboard.polls, m.keyboard.times.nextRefresh))
        pc::refreshAndCheck(m);
    if (m.keyboard.screenIdle && !m.keyboard.script.pending() && !pc::answer(m)) [[unlikely]]
        return pc::restingPoll(m);
    return pc::answer(m);
}
