// A desktop PC's displays, in order of preference: the window, the terminal, none.
#include <array>

#include "display/desktop_displays.h"
#include "display/display.h"
#include "display/display_none.h"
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
