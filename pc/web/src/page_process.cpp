// The web PC's side of the core (platform.h): the settings a page cannot honour, its name and
// environment (which the page fills from its address), the page's keys as its input, and
// waiting by handing control to the browser.
#include <emscripten/emscripten.h>
#include <malloc.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>

#include <pc.h>

#include "machine/machine.h"
#include "machine/video_segment.h"
#include "page.h"
#include "platform.h"
#include "settings/report.h"
#include "settings/settings.h"

namespace pc {

// Settings about files and displays have no meaning in a page: each one set gets one line and
// is ignored. The screen is saved from the page itself (F12).
void dropUnsupportedSettings(Settings& s) {
    if (s.display) {
        reportProblem(
            "VGAFX_DISPLAY is ignored in a web page, which has the canvas as its display");
    }
    s.display.reset();
    if (s.terminalGraphics) {
        reportProblem("VGAFX_TERMINAL is ignored in a web page, which has no terminal");
    }
    s.terminalGraphics.reset();
    const struct {
        const char* name;
        std::string& path;
    } files[] = {{"VGAFX_SCREENSHOT", s.screenshotPath},
                 {"VGAFX_DUMP", s.dumpPath},
                 {"VGAFX_PALETTE_DUMP", s.paletteDumpPath},
                 {"VGAFX_RECORD", s.recordPath}};
    for (const auto& file : files) {
        if (!file.path.empty()) {
            reportProblem(
                std::string(file.name) +
                " is ignored in a web page, which writes no files (F12 saves the screen)");
        }
        file.path.clear();
    }
    const struct {
        const char* name;
        std::optional<uint64_t>& value;
    } recording[] = {{"VGAFX_RECORD_POLLS", s.recordPolls}, {"VGAFX_RECORD_MB", s.recordMegabytes}};
    for (const auto& setting : recording) {
        if (setting.value) {
            reportProblem(std::string(setting.name) +
                          " is ignored in a web page, which records nothing");
        }
        setting.value.reset();
    }
}

void prepareProcess() {
    // A page has no standard streams to guard and no exit status to set.
}

bool standardInputIsTerminal() {
    return false;
}

// A key, a click or a tap that reached the picture; it stays so.
bool standardInputReady() {
    return vgafx_page_key_waiting() != 0;
}

// The page hands over no bytes of input: its keys only say that one was pressed.
size_t readStandardInput(uint8_t*, size_t, bool&) {
    return 0;
}

void sleepUntil(Clock::time_point due) {
    const std::chrono::duration<double, std::milli> wait = due - Clock::now();
    if (wait.count() > 0) vgafx_page_sleep(wait.count());
}

void letSurroundingsRun() {
    vgafx_page_yield();
}

// A browser wakes a sleeper up to several milliseconds late, so polls that fall behind by less
// than a frame catch up at once.
std::chrono::nanoseconds pacedPollCatchUp() {
    return kRefreshInterval;
}

}  // namespace pc

// For the page's own tools and its tests: where the segment lies in WebAssembly memory, and how
// many bytes of the heap are in use (which must not grow while the program runs).
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* vgafx_segment_address() {
    return pc::videoMemory().data();
}

// The DAC's 256 registers as VGAFX_PALETTE_DUMP writes them on the host: 768 bytes of 6-bit red,
// green and blue, copied at the call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* vgafx_palette_dump() {
    static std::array<uint8_t, 768> bytes;
    const pc::Palette& dac = pc::machine().dac.registers();
    for (size_t i = 0; i < dac.size(); ++i) {
        bytes[3 * i] = dac[i].r;
        bytes[3 * i + 1] = dac[i].g;
        bytes[3 * i + 2] = dac[i].b;
    }
    return bytes.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE size_t vgafx_heap_in_use() {
    return mallinfo().uordblks;
}
