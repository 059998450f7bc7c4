// The pass count of VGAFX_KEY_AFTER. Plain C++, so that it is also built and tested on the host.
#pragma once

#include <cstdint>

namespace pc::dos {

// Parses a whole number from 1 up to 2^64 - 1, digits only; 0 for anything else.
uint64_t parseCount(const char* text);

}  // namespace pc::dos
