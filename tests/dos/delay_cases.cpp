// DELAY.COM: delay() of <dos.h> waits as long as it is asked to, by the BIOS tick count (18.2 a
// second): 1000 ms are 18.2 ticks, 0 ms none. Prints one line per case; the exit code is the
// number of failed cases.
#include <dos.h>

#include <cstdint>
#include <cstdio>

namespace {

uint32_t biosTicks() {
    uint32_t ticks;
    asm volatile("movw %w1, %%gs\n\tmovl %%gs:0x6C, %0" : "=r"(ticks) : "r"(uint16_t{0x40}));
    return ticks;
}

// Whether delay(milliseconds) took from least to most ticks.
bool waits(unsigned milliseconds, uint32_t least, uint32_t most) {
    const uint32_t start = biosTicks();
    delay(milliseconds);
    const uint32_t ticks = biosTicks() - start;
    return least <= ticks && ticks <= most;
}

}  // namespace

int main() {
    int failed = 0;
    const bool second = waits(1000, 17, 20);
    printf(second ? "delay(1000): 17 to 20 ticks, ok\n" : "delay(1000): FAIL\n");
    failed += second ? 0 : 1;
    const bool none = waits(0, 0, 1);
    printf(none ? "delay(0): at most 1 tick, ok\n" : "delay(0): FAIL\n");
    failed += none ? 0 : 1;
    return failed;
}
