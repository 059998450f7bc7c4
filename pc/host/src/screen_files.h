// Files that record the screen: an 8-bit indexed PNG and the raw 64000 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "display.h"

namespace pc {

// Each writes to a temporary name beside the target and renames it into place, so that a failed
// write never leaves a half-written file under the final name. A failure gets one line on
// standard error; the result says whether the file was written.
// `what` names the file in that line.
bool writeScreenshot(const std::string& path, const Frame& frame,
                     const char* what = "VGAFX_SCREENSHOT");
bool writeDump(const std::string& path, std::span<const uint8_t> pixels);

}  // namespace pc
