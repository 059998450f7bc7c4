// The display `window`: a Win32 window showing segment A000h, run by a thread of the program.
#pragma once

#include "display/display.h"

namespace pc {

bool windowAvailable(std::string& why);
std::unique_ptr<Display> openWindow(const Settings& settings, std::string& why);

}  // namespace pc
