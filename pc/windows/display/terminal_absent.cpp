// The terminal display is not part of the Windows PC yet: asked for, it says so in one line and
// the next display is taken.
#include "display/desktop_displays.h"

namespace pc {

bool terminalAvailable(std::string& why) {
    why = "the terminal display is not built for Windows";
    return false;
}

std::unique_ptr<Display> openTerminal(const Settings&, std::string& why) {
    why = "the terminal display is not built for Windows";
    return nullptr;
}

}  // namespace pc
