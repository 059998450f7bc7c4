#pragma once

#include "display.h"

namespace pc {

bool noneAvailable();
std::unique_ptr<Display> openNone();

}  // namespace pc
