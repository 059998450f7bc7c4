// The display `window` in a build configured without SDL2: it never opens.
#include "display/window/display_window.h"

namespace pc {

bool windowAvailable(std::string& why) {
    why = "this build has no window display: SDL2 was not found when it was configured";
    return false;
}

std::unique_ptr<Display> openWindow(const Settings&, std::string& why) {
    windowAvailable(why);
    return nullptr;
}

}  // namespace pc
