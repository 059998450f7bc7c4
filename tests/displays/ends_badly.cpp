// A program using the library that ends badly while its picture is shown: after half a second of
// drawing it writes a line on standard error and then calls abort() or throws an exception that
// nobody catches, as ENDS_BADLY says ("abort" or "throw"). Before that, a key ends it normally.
#include <conio.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "vgafx.h"

int main() {
    const char* how = std::getenv("ENDS_BADLY");
    const auto start = std::chrono::steady_clock::now();
    initVgafx();
    for (uint8_t colour = 0; !kbhit(); ++colour) {
        drawBar(0, 0, 320, 200, colour);
        if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(500)) continue;
        std::fprintf(stderr, "ends_badly: giving up while drawing\n");
        if (how != nullptr && std::strcmp(how, "throw") == 0) {
            throw std::runtime_error("nobody catches this");
        }
        std::abort();
    }
    closeVgafx();
    return 0;
}
