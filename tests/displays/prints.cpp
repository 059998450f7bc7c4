// A program that writes while its picture is shown, as programs print their progress: after a
// first picture, PRINTS_LINES lines (3 unless set) alternately on standard output ("out N") and
// standard error ("err N"), each flushed at once, then it draws on until a key, and prints
// "prints: done" on standard output after leaving the mode.
#include <conio.h>

#include <cstdio>
#include <cstdlib>

#include "vgafx.h"

int main() {
    const char* lines = std::getenv("PRINTS_LINES");
    const long count = lines != nullptr ? std::strtol(lines, nullptr, 10) : 3;
    initVgafx();
    drawBar(0, 0, 320, 200, 4);
    kbhit();  // the picture is shown
    for (long i = 1; i <= count; ++i) {
        std::FILE* stream = i % 2 == 1 ? stdout : stderr;
        std::fprintf(stream, "%s %ld\n", i % 2 == 1 ? "out" : "err", i);
        std::fflush(stream);
    }
    for (uint8_t colour = 0; !kbhit(); ++colour)
        drawBar(0, 0, 320, 200, colour);
    closeVgafx();
    std::printf("prints: done\n");
    return 0;
}
