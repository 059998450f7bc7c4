// INT 1Ah's clock: the BIOS timer ticks 1193182 / 65536 times a second (about 18.2065) and
// starts again at midnight, after 1800B0h ticks.
#pragma once

#include <chrono>
#include <cstdint>

namespace pc::timer {

inline constexpr uint32_t kTicksPerDay = 0x1800B0;

// Whole ticks in `since`, not wrapped at midnight.
constexpr uint64_t ticksIn(std::chrono::nanoseconds since) {
    if (since.count() <= 0) return 0;
    const auto ns = static_cast<uint64_t>(since.count());
    constexpr uint64_t kSecond = 1'000'000'000;
    constexpr uint64_t kTimerHz = 1193182;  // the timer chip's input clock
    const uint64_t cycles = ns / kSecond * kTimerHz + ns % kSecond * kTimerHz / kSecond;
    return cycles / 65536;
}

}  // namespace pc::timer
