// The window's own process: forked by the window display, it opens the SDL window and shows the
// pictures the program hands over. Whatever the display libraries do in it (crash on a server
// that went away, call exit on an X error, wait for ever for a server that does not answer), the
// program only sees this process end or fall silent, and treats that as a closed window or as a
// window that did not open.
#pragma once

#include <string>

#include "display/window/window_link.h"

namespace pc {

struct WindowOptions {
    std::string title;
    std::string screenshotName;  // screenshots are screenshotName_NNNN.png
    bool squarePixels = false;
};

// What the window process tells the program on `channel` once: kWindowOpened, or kWindowFailed
// followed by the reason in words.
inline constexpr char kWindowOpened = 'O';
inline constexpr char kWindowFailed = 'F';

// Runs the window in this freshly forked process until the program closes its end of `channel`
// or the window can go on no longer, then ends the process with a WindowEnd status.
[[noreturn]] void runWindowProcess(WindowLink& link, int channel, const WindowOptions& options);

}  // namespace pc
