// libFuzzer harness: runs an arbitrary sequence of library calls and checks after every call that
// the screen holds exactly what the exact models of ideal_shapes.h say, and that the 1536 bytes
// of the segment past the screen never change.
//
// Input: records of 10 bytes, at most kMaxCalls of them; a trailing partial record is ignored.
//   byte 0       operation (low 3 bits) and, in bit 7, "near the screen": each argument is then
//                folded into -224 ... 543 so that calls often touch the screen's edges; operation
//                6 (initVgafx) with bit 6 set empties offsetTable afterwards, so that the calls
//                after it draw as before the first initVgafx
//   bytes 1 - 8  four signed 16-bit little-endian arguments a, b, c, d
//   byte 9       colour
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ideal_shapes.h"
#include "vgafx.h"

namespace {

constexpr size_t kRecord = 10;
constexpr size_t kMaxCalls = 256;
constexpr uint32_t kScreen = 64000;

uint8_t gTailSeed = 0;
ideal::Canvas gWant;

uint8_t tailPattern(uint32_t offset) {
    return static_cast<uint8_t>(offset * 7 + gTailSeed);
}

void plantTail() {
    for (uint32_t o = kScreen; o < pc::kSegmentBytes; ++o) {
        pc::detail::segmentA000.bytes[o] = tailPattern(o);
    }
}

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gTailSeed = size > 0 ? data[0] : 0;
    initVgafx();
    plantTail();
    gWant.bytes.fill(0);
    gWant.rowZero = false;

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
        switch (op) {
            case 0:
                putPixel(a, b, color);
                ideal::pixel(gWant, a, b, color);
                break;
            case 1:
                drawLine(a, b, c, d, color);
                ideal::line(gWant, a, b, c, d, color);
                break;
            case 2:
                horizLine(a, b, c, color);
                ideal::span(gWant, a, b, c, color);
                break;
            case 3:
                drawRect(a, b, c, d, color);
                ideal::rect(gWant, a, b, c, d, color);
                break;
            case 4:
                drawBar(a, b, c, d, color);
                ideal::bar(gWant, a, b, c, d, color);
                break;
            case 5:
                drawCircle(a, b, c, color);
                ideal::circle(gWant, a, b, c, color);
                break;
            case 6:
                // Entering the mode again clears the whole segment.
                initVgafx();
                plantTail();
                gWant.bytes.fill(0);
                gWant.rowZero = (r[0] & 0x40) != 0;
                if (gWant.rowZero) std::memset(offsetTable, 0, sizeof offsetTable);
                break;
            default:
                // Leaving the mode keeps the segment as it is; drawing may go on afterwards.
                closeVgafx();
                if (SGN(a) != (a > 0 ? 1 : a < 0 ? -1 : 0)) fail("SGN", call, 0, op, a, 0, 0, 0, 0);
                break;
        }
        const auto memory = pc::videoMemory();
        if (std::memcmp(memory.data(), gWant.bytes.data(), kScreen) != 0) {
            uint32_t o = 0;
            while (memory[o] == gWant.bytes[o])
                ++o;
            fail("screen differs from the model", call, o, op, a, b, c, d, color);
        }
        for (uint32_t o = kScreen; o < pc::kSegmentBytes; ++o) {
            if (memory[o] != tailPattern(o)) {
                fail("byte past the screen changed", call, o, op, a, b, c, d, color);
            }
        }
    }
    closeVgafx();
    return 0;
}
