// INT 10h AH=00h, set video mode: 13h (320 x 200, 256 colours) and 03h (80 x 25 colour text).
#include <cstring>
#include <string>

#include <pc.h>

#include "files/mode_files.h"
#include "machine/machine.h"

namespace pc {
namespace {

void enterGraphicsMode(Machine& m) {
    // Bit 7 of AL is clear, so the BIOS clears video memory; it also loads the default DAC table.
    std::memset(detail::segmentA000.bytes, 0, kSegmentBytes);
    m.dac.load(defaultPalette());
    // Before the display adds signal handlers of its own: the ones a recording completes on.
    const bool startsRecording = !m.recorder && prepareRecording(m.settings);
    if (m.mode != 0x13 || !m.display) m.display = openDisplay(m.settings);
    m.mode = 0x13;
    if (startsRecording) {
        m.recorder = startRecording(m.settings, m.display->showsScreen(),
                                    {visibleScreen(), m.dac.registers()});
    }
}

void leaveGraphicsMode(Machine& m) {
    if (m.mode == 0x13) {
        // The last screen, as the program leaves it, is what the files record.
        const Frame frame{visibleScreen(), m.dac.registers()};
        writeLastScreen(m.settings, frame);
        if (m.recorder) {
            m.recorder->finish(frame);
            m.recorder.reset();
        }
        m.display.reset();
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
