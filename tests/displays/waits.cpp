// A program that waits the ways a user's program does, for the waiting tests.
//   waits polls      draws once, polls for 0.1 s, then for one second counts the polls of an
//                    unchanged screen ("still N"), then for one second counts polls with a
//                    store before each ("drawing N")
//   waits delay MS   fills the screen with colour 4 and waits MS milliseconds with delay()
#include <conio.h>
#include <dos.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vgafx.h"

namespace {

using Clock = std::chrono::steady_clock;

long pollsFor(std::chrono::milliseconds time, bool drawing) {
    long polls = 0;
    const Clock::time_point end = Clock::now() + time;
    while (Clock::now() < end) {
        if (drawing) putPixel(160, 100, static_cast<uint8_t>(polls));
        kbhit();
        ++polls;
    }
    return polls;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "polls") == 0) {
        initVgafx();
        drawBar(0, 0, 320, 200, 4);
        // The first refresh after the drawing still sees it change; the screen stands still
        // from the one after.
        pollsFor(std::chrono::milliseconds(100), false);
        const long still = pollsFor(std::chrono::seconds(1), false);
        const long drawing = pollsFor(std::chrono::seconds(1), true);
        closeVgafx();
        std::printf("still %ld\ndrawing %ld\n", still, drawing);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "delay") == 0) {
        initVgafx();
        drawBar(0, 0, 320, 200, 4);
        delay(static_cast<unsigned>(std::atoi(argv[2])));
        closeVgafx();
        return 0;
    }
    std::fprintf(stderr, "usage: waits polls | waits delay MS\n");
    return 2;
}
