// Screenshots taken by hand: pixshow_0001.png, pixshow_0002.png, ... in a folder.
#pragma once

#include <optional>
#include <string>

#include "frame.h"

namespace pc {

// The number after the highest pixshow_NNNN.png in `folder` (1 when there is none).
uint32_t nextScreenshotNumber(const std::string& folder);

// Writes the frame as the next pixshow_NNNN.png in `folder`; an existing file is never
// overwritten. Returns the file's path, or nullopt after one line on standard error.
std::optional<std::string> saveNextScreenshot(const std::string& folder, const Frame& frame);

}  // namespace pc
