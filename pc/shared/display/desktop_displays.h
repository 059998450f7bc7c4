// The displays of a desktop PC besides none, which its own rooms provide: a window, and a
// terminal display (or, where it is not built, the two functions that say so).
#pragma once

#include <memory>
#include <string>

#include "display/display.h"

namespace pc {

bool windowAvailable(std::string& why);
std::unique_ptr<Display> openWindow(const Settings& settings, std::string& why);

bool terminalAvailable(std::string& why);
std::unique_ptr<Display> openTerminal(const Settings& settings, std::string& why);

}  // namespace pc
