// The Windows PC's displays, in order of preference.
#include <array>

#include "display/display.h"
#include "display/display_none.h"
#include "display/window/display_window.h"
#include "platform.h"

namespace pc {
namespace {

// The terminal display is not part of this PC yet: asked for, it says so and the next is taken.
bool terminalAvailable(std::string& why) {
    why = "the terminal display is not built for Windows";
    return false;
}

std::unique_ptr<Display> openTerminal(const Settings&, std::string& why) {
    why = "the terminal display is not built for Windows";
    return nullptr;
}

}  // namespace

std::span<const DisplayEntry> displayTable() {
    static const std::array<DisplayEntry, 3> table = {{
        {"window", windowAvailable, openWindow},
        {"terminal", terminalAvailable, openTerminal},
        {"none", noneAvailable, openNone},
    }};
    return table;
}

}  // namespace pc
