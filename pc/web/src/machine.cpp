#include "machine.h"

#include <emscripten/emscripten.h>
#include <malloc.h>

#include <optional>
#include <string>

#include <pc.h>

namespace pc {

namespace {

// Settings about files and displays have no meaning in a page: each one set gets one line and
// is ignored. The screen is saved from the page itself (F12).
void ignoreHostOnlySettings(Settings& s) {
    if (!s.display.empty()) {
        reportProblem(
            "VGAFX_DISPLAY is ignored in a web page, which has the canvas as its display");
    }
    if (!s.terminalGraphics.empty()) {
        reportProblem("VGAFX_TERMINAL is ignored in a web page, which has no terminal");
    }
    const struct {
        const char* name;
        std::string& path;
    } files[] = {{"VGAFX_SCREENSHOT", s.screenshotPath},
                 {"VGAFX_DUMP", s.dumpPath},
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
    if (s.recordMegabytes) {
        reportProblem("VGAFX_RECORD_MB is ignored in a web page, which records nothing");
        s.recordMegabytes.reset();
    }
}

}  // namespace

Machine& machine() {
    static Machine m = [] {
        Machine fresh;
        fresh.settings = readSettings();  // the page put its address's settings in the environment
        ignoreHostOnlySettings(fresh.settings);
        return fresh;
    }();
    return m;
}

}  // namespace pc

// For the page's own tools and its tests: where the segment lies in WebAssembly memory, and how
// many bytes of the heap are in use (which must not grow while the program runs).
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* vgafx_segment_address() {
    return pc::videoMemory().data();
}

extern "C" EMSCRIPTEN_KEEPALIVE size_t vgafx_heap_in_use() {
    return mallinfo().uordblks;
}
