// The board over the machine: the retrace wait sleeps and refreshes, the timer counts from the
// time of day the program started at.
#include "machine/machine_board.h"

#include <pc.h>

#include <algorithm>
#include "platform.h"

#include "machine/key_sources.h"
#include "machine/keyboard.h"
#include "machine/timer.h"

namespace pc {

void MachineBoard::setVideoMode(uint8_t mode) {
    pc::setVideoMode(mode);
}

uint8_t MachineBoard::screenByte(uint16_t offset) {
    return detail::segmentA000.bytes[offset];
}

void MachineBoard::setScreenByte(uint16_t offset, uint8_t value) {
    storeByte(offset, value);
}

// A read that answers for a later moment sleeps until then, so that a retrace wait costs no CPU
// time; the read that sees a frame's retrace begin is a refresh, so what was drawn before the
// wait is on the screen when it returns.
uint8_t MachineBoard::inputStatus() {
    const Clock::time_point started = m_.clocks.started;
    const RetraceWatch::Answer answer = m_.clocks.retrace.read(Clock::now() - started);
    const Clock::time_point at = started + answer.at;
    while (Clock::now() < at)  // a sleep may end early (a browser's timer)
        pc::sleepUntil(at);
    if (answer.retraceBegins) {
        refreshAndCheck(m_);
        scheduleNext(m_.keyboard.times.nextRefresh, Clock::now(), kRefreshInterval);
    }
    return answer.status;
}

BiosKey MachineBoard::waitForKey() {
    return pc::waitForKey(m_);
}

std::optional<BiosKey> MachineBoard::keyWaiting() {
    return keyAtHead(m_);
}

uint64_t MachineBoard::timerTicks() {
    return timer::ticksIn(m_.clocks.sinceMidnightAtStart + (Clock::now() - m_.clocks.started));
}

void MachineBoard::report(const std::string& message) {
    reportProblem(message);
}

MachineBoard& board() {
    static MachineBoard b(machine());
    return b;
}

}  // namespace pc
