/*
 * Declares a fallback display that always opens and shows nothing.
 */
#pragma once

#include "display/display.h"

namespace pc {

bool noneAvailable(std::string& why);
std::unique_ptr<Display> openNone(const Settings& settings, std::string& why);

}  // namespace pc
