// A program of the kind written for mode 13h, for the tests of the PC's classic facilities. It
// enters mode 13h, does what its first argument says, leaves the mode and prints what it saw.
//   probe getch N      N calls of getch(): the codes, one line
//   probe bios N       N calls of INT 16h AH=00h: AX of each in hex, one line
//   probe peek         INT 16h AH=01h: "none" or AX, then kbhit() and getch()
//   probe peekwait N   N keys, each waited for by polling INT 16h AH=01h, then taken: their AX
//   probe kbhit        polls kbhit() until a key waits, takes it and polls again: the two answers
//                      and the code, as a program with two scenes "press a key" does
//   probe palette [key]
//                      loads a ramp into the DAC through the ports, fills the screen with it,
//                      waits three retraces, sets register 255 through the BIOS (with `key`,
//                      then waits for a key, the picture shown)
//   probe retrace N [still]
//                      draws a pixel (not when still) and waits for the retrace the classic way,
//                      N times: how long it took in milliseconds
//   probe unknown      ports and services this PC does not have, each twice: what they answered
// With PROBE_OUT=FILE in the environment, the line goes into FILE instead, for a run whose
// standard output is the terminal the display draws on.
#include <conio.h>
#include <dos.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "vgafx.h"

namespace {

void waitRetrace() {
    while (inp(0x3DA) & 8) {
    }
    while (!(inp(0x3DA) & 8)) {
    }
}

int bios(int intno, uint16_t ax, REGS& r) {
    std::memset(&r, 0, sizeof r);
    r.x.ax = ax;
    return int86(intno, &r, &r);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string what = argv[1];
    const int n = argc > 2 ? std::atoi(argv[2]) : 1;
    std::string seen;
    initVgafx();
    if (what == "getch") {
        for (int i = 0; i < n; ++i)
            seen += (i ? " " : "") + std::to_string(getch());
    } else if (what == "peekwait") {
        // Waits for each key by polling INT 16h AH=01h, then takes it with AH=00h.
        for (int i = 0; i < n; ++i) {
            REGS r;
            do {
                bios(0x16, 0x0100, r);
            } while (r.x.flags & 0x40);
            bios(0x16, 0x0000, r);
            char word[8];
            std::snprintf(word, sizeof word, "%04X", static_cast<unsigned>(r.x.ax));
            seen += (i ? " " : "") + std::string(word);
        }
    } else if (what == "bios") {
        for (int i = 0; i < n; ++i) {
            REGS r;
            char word[8];
            std::snprintf(word, sizeof word, "%04X", static_cast<unsigned>(bios(0x16, 0, r)));
            seen += (i ? " " : "") + std::string(word);
        }
    } else if (what == "peek") {
        REGS r;
        bios(0x16, 0x0100, r);
        char word[8];
        std::snprintf(word, sizeof word, "%04X", static_cast<unsigned>(r.x.ax));
        seen = (r.x.flags & 0x40) ? "none" : word;
        // The poll first, then the take: two statements, as the operands of + have no order.
        const bool waiting = kbhit() != 0;
        seen += " " + std::to_string(waiting) + " " + std::to_string(getch());
    } else if (what == "kbhit") {
        while (!kbhit()) {
        }
        const int code = getch();
        seen = std::to_string(code) + " " + std::to_string(kbhit() != 0);
    } else if (what == "palette") {
        outp(0x3C8, 0);
        for (int i = 0; i < 256; ++i) {
            outp(0x3C9, i / 4);
            outp(0x3C9, i / 4);
            outp(0x3C9, 63 - i / 4);
        }
        for (int x = 0; x < 320; ++x)
            drawLine(x, 0, x, 199, static_cast<uint8_t>(x * 256 / 320));
        for (int i = 0; i < 3; ++i)
            waitRetrace();
        REGS r;
        std::memset(&r, 0, sizeof r);
        r.x.ax = 0x1010;
        r.x.bx = 255;
        r.h.dh = 63;
        r.h.ch = 0;
        r.h.cl = 0;
        int86(0x10, &r, &r);
        outp(0x3C7, 255);
        for (int c = 0; c < 3; ++c)
            seen += (c ? " " : "") + std::to_string(inp(0x3C9));
        if (argc > 2 && std::strcmp(argv[2], "key") == 0) getch();
    } else if (what == "retrace") {
        waitRetrace();
        const auto start = std::chrono::steady_clock::now();
        const bool still = argc > 3 && std::strcmp(argv[3], "still") == 0;
        for (int i = 0; i < n; ++i) {
            if (!still) putPixel(static_cast<int16_t>(i % 320), 100, static_cast<uint8_t>(i));
            waitRetrace();
        }
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        seen = std::to_string(static_cast<long>(took.count() + 0.5));
    } else if (what == "unknown") {
        for (int twice = 0; twice < 2; ++twice) {
            REGS r;
            bios(0x21, 0x0900, r);
            const int read = inp(0x60);
            const int written = outp(0x3C4, 0x102);
            seen += std::to_string(read) + " " + std::to_string(written) + " " +
                    std::to_string(r.x.cflag) + " " + std::to_string(r.x.ax) + ";";
        }
    } else {
        return 2;
    }
    closeVgafx();
    const char* out = std::getenv("PROBE_OUT");
    std::FILE* file = out != nullptr ? std::fopen(out, "w") : stdout;
    if (file == nullptr) return 3;
    std::fprintf(file, "%s\n", seen.c_str());
    return std::fclose(file) == 0 ? 0 : 3;
}
