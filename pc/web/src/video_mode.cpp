// INT 10h AH=00h, set video mode: 13h (320 x 200, 256 colours) and 03h (80 x 25 colour text).
#include <array>
#include <cstring>
#include <string>

#include <pc.h>

#include "machine.h"
#include "page.h"

namespace pc {
namespace {

void enterGraphicsMode(Machine& m) {
    // Bit 7 of AL is clear, so the BIOS clears video memory; it also loads the default DAC table.
    std::memset(detail::segmentA000.bytes, 0, kSegmentBytes);
    m.palette = defaultPalette();
    std::array<uint8_t, 256 * 3> rgb888{};
    for (size_t i = 0; i < m.palette.size(); ++i) {
        const Rgb888 c = toRgb888(m.palette[i]);
        rgb888[i * 3] = c.r;
        rgb888[i * 3 + 1] = c.g;
        rgb888[i * 3 + 2] = c.b;
    }
    vgafx_page_enter_graphics(rgb888.data(), m.settings.squarePixels ? 1 : 0,
                              m.settings.programName.c_str());
    vgafx_page_show(visibleScreen().data());
    m.mode = 0x13;
}

void leaveGraphicsMode(Machine& m) {
    if (m.mode == 0x13) {
        // The canvas keeps the last screen as the program leaves it, for whoever looks at it.
        vgafx_page_show(visibleScreen().data());
        vgafx_page_leave_graphics();
    }
    m.mode = 0x03;
}

}  // namespace

void setVideoMode(uint8_t mode) {
    Machine& m = machine();
    switch (mode) {
        case 0x13:
            enterGraphicsMode(m);
            break;
        case 0x03:
            leaveGraphicsMode(m);
            break;
        default:
            reportProblem("video mode " + std::to_string(mode) +
                          " is not one this PC has (13h and 03h are); the mode is unchanged");
            break;
    }
}

}  // namespace pc
