// libFuzzer harness: runs an arbitrary sequence of library calls and checks after every call that
// the screen holds exactly what the ideal model says, and that the 1536 bytes of the segment past
// the screen never change. Every input runs twice, with the library's small loops (as a PC short
// of code space builds them) and with its fast ones.
//
// Input: records of 10 bytes, at most kMaxCalls of them; a trailing partial record is ignored.
//   byte 0       operation (low 3 bits: a shapes::Kind, 6 enters the mode, 7 leaves it) and, in
//                bit 7, "near the screen": each argument is then
//                folded into -224 ... 543 so that calls often touch the screen's edges; with
//                operation 6, bit 6 empties offsetTable afterwards, so that the calls after it
//                draw as before the first initVgafx
//   bytes 1 - 8  four signed 16-bit little-endian arguments a, b, c, d
//   byte 9       colour
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "models/beyond_screen.h"
#include "models/screen.h"
#include "models/shape.h"
#include "vgafx.h"

namespace {

constexpr size_t kRecord = 10;
constexpr size_t kMaxCalls = 256;
constexpr uint32_t kScreen = 64000;
constexpr int kEnterMode = 6;

uint8_t gTailSeed = 0;
model::Screen gWant;

int16_t argument(const uint8_t* p, bool near) {
    const auto raw = static_cast<uint16_t>(p[0] | (p[1] << 8));
    if (near) return static_cast<int16_t>(raw % 768 - 224);
    return static_cast<int16_t>(raw);  // two's complement: every 16-bit value
}

[[noreturn]] void fail(const char* what, size_t call, uint32_t offset, int op, int a, int b, int c,
                       int d, int color) {
    std::fprintf(stderr,
                 "%s at offset %u (x %u, y %u) after call %zu: op %d (%d, %d, %d, %d) colour %d\n",
                 what, offset, offset % 320, offset / 320, call, op, a, b, c, d, color);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The headless display, and no files written when the harness leaves the mode.
    setenv("VGAFX_DISPLAY", "none", 1);
    unsetenv("VGAFX_SCREENSHOT");
    unsetenv("VGAFX_DUMP");
    unsetenv("VGAFX_KEY_AFTER");
    return 0;
}

namespace {

template <class Library>
void runCalls(const uint8_t* data, size_t size) {
    gTailSeed = size > 0 ? data[0] : 0;
    initVgafx();
    model::plantBeyondScreen(gTailSeed);
    gWant.px.fill(0);
    gWant.rowZero = false;
    Library library;
    shapes::Ideal ideal{gWant};

    const size_t calls = size / kRecord < kMaxCalls ? size / kRecord : kMaxCalls;
    for (size_t call = 0; call < calls; ++call) {
        const uint8_t* r = data + call * kRecord;
        const bool near = (r[0] & 0x80) != 0;
        const int op = r[0] & 0x07;
        const int16_t a = argument(r + 1, near);
        const int16_t b = argument(r + 3, near);
        const int16_t c = argument(r + 5, near);
        const int16_t d = argument(r + 7, near);
        const uint8_t color = r[9];
        if (op < shapes::kKinds) {
            const shapes::Shape shape{static_cast<shapes::Kind>(op), a, b, c, d, color};
            shapes::draw(library, shape);
            shapes::draw(ideal, shape);
        } else if (op == kEnterMode) {
            // Entering the mode again clears the whole segment.
            initVgafx();
            model::plantBeyondScreen(gTailSeed);
            gWant.px.fill(0);
            gWant.rowZero = (r[0] & 0x40) != 0;
            if (gWant.rowZero) std::memset(offsetTable, 0, sizeof offsetTable);
        } else {
            // Leaving the mode keeps the segment as it is; drawing may go on afterwards.
            closeVgafx();
            if (SGN(a) != (a > 0 ? 1 : a < 0 ? -1 : 0)) fail("SGN", call, 0, op, a, 0, 0, 0, 0);
        }
        const auto memory = pc::videoMemory();
        if (std::memcmp(memory.data(), gWant.px.data(), kScreen) != 0) {
            uint32_t o = 0;
            while (memory[o] == gWant.px[o])
                ++o;
            fail("screen differs from the model", call, o, op, a, b, c, d, color);
        }
        if (const auto o = model::changedBeyondScreen(gTailSeed)) {
            fail("byte past the screen changed", call, *o, op, a, b, c, d, color);
        }
    }
    closeVgafx();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runCalls<shapes::LibraryForm<vgafx_detail::Form::Small>>(data, size);
    runCalls<shapes::LibraryForm<vgafx_detail::Form::Fast>>(data, size);
    return 0;
}
