/*
 * Declares the two functions behind the display table's last entry, "none".
 */
#pragma once

#include "display.h"

namespace pc {

bool noneAvailable(std::string& why);
std::unique_ptr<Display> openNone(std::string& why);

}  // namespace pc
