// The display `window`: a desktop window, built when SDL2 is found at configure time.
#pragma once

#include "display/display.h"

namespace pc {

bool windowAvailable(std::string& why);
std::unique_ptr<Display> openWindow(const Settings& settings, std::string& why);

}  // namespace pc
