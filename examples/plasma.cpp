// Plasma: a still picture of overlapping waves, brought to life by palette cycling alone. The
// pixels are drawn once; every refresh after that, the program writes all 256 colour registers
// of the DAC through its ports (3C8h, then red, green and blue to 3C9h) and waits for the
// vertical retrace on port 3DAh, so the colours flow at the monitor's 70 frames a second. Any key
// ends it.
//
// The waves come from a table of sines in whole numbers, so no floating point is needed: the
// same source runs on a 386 without a coprocessor.
#include <conio.h>  // kbhit(), getch(), inp(), outp()
#include <stdio.h>  // printf()

#include <cstdint>

#include "vgafx.h"

namespace {

// sin(2 pi i / 256) * 127, i = 0 ... 255, from Bhaskara's approximation over each half turn:
// sin ~ 16 p / (5 h^2 - 4 p) with p = i (h - i) and h = 128 steps a half turn.
struct SineTable {
    int8_t at[256];
};

constexpr SineTable makeSines() {
    SineTable table{};
    for (int32_t i = 0; i < 128; ++i) {
        const int32_t p = i * (128 - i);
        const auto value = static_cast<int8_t>(127 * 16 * p / (5 * 128 * 128 - 4 * p));
        table.at[i] = value;
        table.at[i + 128] = static_cast<int8_t>(-value);
    }
    return table;
}

constexpr SineTable kSines = makeSines();

int32_t sine(int32_t step) {
    return kSines.at[step & 255];
}

// Four waves: across, down, diagonal and rings around the centre; their sum, -508 ... 508, is
// spread over the 256 colours.
void drawPlasma() {
    for (int16_t y = 0; y < 200; ++y) {
        for (int16_t x = 0; x < 320; ++x) {
            const int32_t dx = x - 160;
            const int32_t dy = y - 100;
            const int32_t sum =
                sine(x * 3) + sine(y * 4) + sine((x + y) * 2) + sine((dx * dx + dy * dy) / 96);
            putPixel(x, y, static_cast<uint8_t>((sum + 512) / 4));
        }
    }
}

// 0 ... 63 from a sine step: the DAC takes 6 bits a channel.
uint8_t channel(int32_t step) {
    return static_cast<uint8_t>((sine(step) + 128) / 4);
}

// All 256 registers for frame t: three waves of different speeds through red, green and blue.
void setPalette(uint32_t t) {
    const auto phase = static_cast<int32_t>(t & 255);
    outp(0x3C8, 0);  // start at register 0; the index moves on after each blue
    for (int32_t i = 0; i < 256; ++i) {
        outp(0x3C9, channel(i + phase));
        outp(0x3C9, channel(2 * i + 3 * phase + 85));
        outp(0x3C9, channel(i + 2 * phase + 170));
    }
}

// The classic wait: past the end of a retrace already under way, then to the start of the next.
void waitRetrace() {
    while (inp(0x3DA) & 8) {
    }
    while (!(inp(0x3DA) & 8)) {
    }
}

}  // namespace

int main() {
    initVgafx();
    setPalette(0);
    drawPlasma();
    uint32_t frames = 0;
    do {
        setPalette(++frames);
        waitRetrace();
    } while (!kbhit());
    if (getch() == 0) getch();  // a key without ASCII sends its scan code next
    closeVgafx();
    printf("PLASMA: %lu frames of palette cycling\n", static_cast<unsigned long>(frames));
    return 0;
}
