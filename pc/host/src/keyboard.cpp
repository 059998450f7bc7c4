// The console input status service (INT 21h AH=0Bh). Each poll is also the moment the display
// may refresh: between passes is where a DOS program hands control to the machine.
#include <conio.h>
#include <poll.h>
#include <unistd.h>

#include "machine.h"

namespace pc {
namespace {

// The clock is read on every 32nd poll only: a whole pass costs a few hundred nanoseconds and a
// clock read about 30, so reading it on every poll would slow the machine measurably.
constexpr uint64_t kPollsPerClockRead = 32;

// Standard input that is not a terminal counts as a key waiting once it has data or is at its
// end; it is never read. A terminal is left to the display that reads it (or to Enter, for none).
bool inputWaiting(const KeyboardState& k, const Display* display) {
    if (k.inputIsTerminal && display != nullptr && display->ownsStandardInput()) return false;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) != 1) return false;
    return (fd.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool refreshDue(KeyboardState& k) {
    if (k.polls != 1 && k.polls % kPollsPerClockRead != 0) return false;
    const Clock::time_point now = Clock::now();
    if (k.polls != 1 && now < k.nextRefresh) return false;
    // Schedule from the due time, not from now, so the rate holds; after a stall, start afresh.
    k.nextRefresh += kRefreshInterval;
    if (k.nextRefresh <= now) k.nextRefresh = now + kRefreshInterval;
    return true;
}

}  // namespace
}  // namespace pc

int kbhit() {
    pc::Machine& m = pc::machine();
    pc::KeyboardState& k = m.keyboard;
    ++k.polls;
    if (m.recorder) [[unlikely]] m.recorder->poll({pc::visibleScreen(), m.palette});
    if (!pc::refreshDue(k)) {
        if (m.settings.keyAfter) return k.polls >= *m.settings.keyAfter;
        return k.keyWaiting;
    }
    if (m.display && m.mode == 0x13) {
        m.display->refresh({pc::visibleScreen(), m.palette});
        if (m.recorder) m.recorder->refreshed({pc::visibleScreen(), m.palette});
    }
    if (m.settings.keyAfter) return k.polls >= *m.settings.keyAfter;  // scripted: input is ignored
    if (!k.keyWaiting) {
        k.keyWaiting = (m.display && m.display->keyWaiting()) || pc::inputWaiting(k, m.display.get());
    }
    return k.keyWaiting;
}
