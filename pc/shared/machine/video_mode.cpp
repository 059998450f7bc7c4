// INT 10h AH=00h, set video mode: 13h (320 x 200, 256 colours) and 03h (80 x 25 colour text).
#include <cstring>
#include <string>

#include <pc.h>

#include "files/screen_files.h"
#include "machine/machine.h"
#include "signals/recording_signals.h"

namespace pc {
namespace {

void enterGraphicsMode(Machine& m) {
    // Bit 7 of AL is clear, so the BIOS clears video memory; it also loads the default DAC table.
    std::memset(detail::segmentA000.bytes, 0, kSegmentBytes);
    m.dac.load(defaultPalette());
    const bool startsRecording = !m.settings.recordPath.empty() && !m.recorder;
    // Before the display adds handlers of its own: the signals a recording completes on.
    if (startsRecording) recording_signals::noteDefaults();
    if (m.mode != 0x13 || !m.display) m.display = openDisplay(m.settings);
    m.mode = 0x13;
    if (startsRecording) {
        const uint64_t polls = m.settings.recordPolls.value_or(
            m.display->showsScreen() ? 0 : GifRecorder::kHeadlessPollsPerFrame);
        const uint64_t most = m.settings.recordMegabytes.value_or(0) * 1'000'000;
        m.recorder = GifRecorder::start(m.settings.recordPath, polls,
                                        {visibleScreen(), m.dac.registers()}, most);
    }
}

void leaveGraphicsMode(Machine& m) {
    if (m.mode == 0x13) {
        // The last screen, as the program leaves it, is what the files record.
        const Frame frame{visibleScreen(), m.dac.registers()};
        if (!m.settings.screenshotPath.empty()) writeScreenshot(m.settings.screenshotPath, frame);
        if (!m.settings.dumpPath.empty()) writeDump(m.settings.dumpPath, frame.pixels);
        if (!m.settings.paletteDumpPath.empty())
            writePaletteDump(m.settings.paletteDumpPath, frame.palette);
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
