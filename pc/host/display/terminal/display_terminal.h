// The display `terminal`: the picture in text cells, when standard input and output are terminals.
#pragma once

#include "display/display.h"

namespace pc {

bool terminalAvailable(std::string& why);
std::unique_ptr<Display> openTerminal(const Settings& settings, std::string& why);

}  // namespace pc
