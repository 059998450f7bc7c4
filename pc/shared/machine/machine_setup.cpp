// The key script and the time of day of a fresh machine.
#include "machine/machine_setup.h"

#include <chrono>
#include <ctime>

namespace pc {
namespace {

// The local time of day now, as the BIOS timer counts it from midnight.
std::chrono::nanoseconds timeOfDay() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const std::tm* local = std::localtime(&seconds);
    if (local == nullptr) return nanoseconds(0);
    const nanoseconds fraction = duration_cast<nanoseconds>(now.time_since_epoch()) % 1s;
    return hours(local->tm_hour) + minutes(local->tm_min) + std::chrono::seconds(local->tm_sec) +
           fraction;
}

}  // namespace

void setUpMachine(Machine& m) {
    if (m.settings.keys || m.settings.keyAfter)
        m.keyboard.script =
            KeyScript(m.settings.keys.value_or(std::vector<BiosKey>{}), m.settings.keyAfter);
    m.clocks.started = Clock::now();
    m.clocks.sinceMidnightAtStart = timeOfDay();
}

}  // namespace pc
