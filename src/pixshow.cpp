// PIXSHOW: draws random pixels, lines, circles, rectangle outlines and filled bars in mode 13h,
// one pass after another, until a key is waiting; then returns to text mode and prints a banner.
#include <conio.h>

#include <cstdint>
#include <cstdio>

#include "vgafx.h"

namespace demo {

// The generator: a 32-bit linear congruential state that starts at 1 and is never seeded, so
// every run draws the same shapes. Kept in its own namespace, apart from the C library's rand.
uint32_t state = 1;

// Next value, 0 ... 32767: bits 16 to 30 of the new state.
int16_t rand() {
    state = state * 22695477u + 1u;  // unsigned, so the product wraps modulo 2^32
    return static_cast<int16_t>((state >> 16) & 0x7FFF);
}

// A value from 0 up to bound - 1: the product and the truncating division are 32-bit.
int16_t random(int16_t bound) {
    return static_cast<int16_t>(int32_t{rand()} * bound / 32768);
}

}  // namespace demo

int main() {
    initVgafx();
    for (;;) {
        // Each call's arguments are drawn from the last to the first: colour first, x last.
        uint8_t color = static_cast<uint8_t>(demo::random(256));
        int16_t y = demo::random(200);
        int16_t x = demo::random(320);
        putPixel(x, y, color);

        color = static_cast<uint8_t>(demo::random(256));
        int16_t y2 = demo::random(200);
        int16_t x2 = demo::random(320);
        y = demo::random(200);
        x = demo::random(320);
        drawLine(x, y, x2, y2, color);

        color = static_cast<uint8_t>(demo::random(256));
        int16_t radius = demo::random(50);
        y = demo::random(200);
        x = demo::random(320);
        drawCircle(x, y, radius, color);

        color = static_cast<uint8_t>(demo::random(256));
        int16_t height = demo::random(50);
        int16_t width = demo::random(50);
        y = demo::random(200);
        x = demo::random(320);
        drawRect(x, y, width, height, color);

        color = static_cast<uint8_t>(demo::random(256));
        height = demo::random(50);
        width = demo::random(50);
        y = demo::random(200);
        x = demo::random(320);
        drawBar(x, y, width, height, color);

        if (kbhit()) break;
    }
    closeVgafx();
    printf("PIXSHOW v0.1 demonstrates mode 13h programming\n\n");
    printf("featured program from https://vgafx.example/pixshow\n");
    printf("written by the vgafx developers, free to study, change and share\n\n");
    return 0;
}
