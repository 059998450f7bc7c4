// The host PC's displays, in order of preference.
#include <array>

#include "display/display.h"
#include "display/display_none.h"
#include "display/terminal/display_terminal.h"
#include "display/window/display_window.h"
#include "platform.h"

namespace pc {

std::span<const DisplayEntry> displayTable() {
    static const std::array<DisplayEntry, 3> table = {{
        {"window", windowAvailable, openWindow},
        {"terminal", terminalAvailable, openTerminal},
        {"none", noneAvailable, openNone},
    }};
    return table;
}

}  // namespace pc
