// The web PC's side of the core (platform.h): the settings a page cannot honour, its name and
// environment (which the page fills from its address), the page's keys as its input, and
// waiting by handing control to the browser.
#include <emscripten/emscripten.h>
#include <malloc.h>

#include <chrono>
#include <string>

#include <pc.h>

#include "machine/video_segment.h"
#include "page.h"
#include "platform.h"
#include "settings/report.h"
#include "settings/settings.h"

namespace pc {

std::string fileNameFault(std::string_view) {
    return {};  // the browser makes any name fit the file a download is saved as
}

// Settings about displays have no meaning in a page: each one set gets one line and is ignored.
// The files the settings ask for go to the page's memory, and the player offers each one as a
// download when the program ends.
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
}

void prepareProcess() {
    // A page has no standard streams to guard and no exit status to set.
}

bool standardInputIsTerminal() {
    return false;
}

// A page has no standard input: its keys come through the canvas display.
bool standardInputReady() {
    return false;
}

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

extern "C" EMSCRIPTEN_KEEPALIVE size_t vgafx_heap_in_use() {
    return mallinfo().uordblks;
}
