// Screenshots taken by hand: NAME_0001.png, NAME_0002.png, ... in a folder, NAME being the
// program's name.
#pragma once

#include <optional>
#include <string>

#include "machine/frame.h"

namespace pc {

// The number after the highest NAME_NNNN.png in `folder` (1 when there is none).
uint32_t nextScreenshotNumber(const std::string& folder, const std::string& name);

// Writes the frame as the next NAME_NNNN.png in `folder`; an existing file is never
// overwritten. Returns the file's path, or nullopt after one line on standard error.
std::optional<std::string> saveNextScreenshot(const std::string& folder, const std::string& name,
                                              const Frame& frame);

}  // namespace pc
