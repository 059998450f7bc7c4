// A program of the kind people wrote for mode 13h, for the page's tests of the classic
// facilities: it loads a ramp into the DAC through the ports and register 255 through the BIOS,
// draws every colour, waits for 140 retraces (two seconds) and 10 ms, then prints the codes getch()
// gives until Esc, and how long the retraces took (bench/retrace-rate reads it).
#include <conio.h>
#include <dos.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "vgafx.h"

constexpr int kRetraces = 140;

int main() {
    initVgafx();
    outp(0x3C8, 0);
    for (int i = 0; i < 256; ++i) {
        outp(0x3C9, i / 4);
        outp(0x3C9, i / 4);
        outp(0x3C9, 63 - i / 4);
    }
    REGS r;
    std::memset(&r, 0, sizeof r);
    r.x.ax = 0x1010;
    r.x.bx = 255;
    r.h.dh = 63;
    int86(0x10, &r, &r);
    for (int x = 0; x < 320; ++x)
        drawLine(x, 0, x, 199, static_cast<uint8_t>(x * 256 / 320));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRetraces; ++i) {
        while (inp(0x3DA) & 8) {
        }
        while (!(inp(0x3DA) & 8)) {
        }
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    delay(10);
    std::string codes;
    for (int code = 0; code != 27;) {
        code = getch();
        codes += " " + std::to_string(code);
    }
    closeVgafx();
    std::printf("codes%s\n%d retraces in %.0f ms\n", codes.c_str(), kRetraces, took.count());
    return 0;
}
