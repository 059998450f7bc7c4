// Files that record the screen: an 8-bit indexed PNG and the raw 64000 bytes, and where the bytes
// of every screen file go.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "machine/frame.h"
#include "platform.h"

namespace pc {

// Each writes the file as openScreenFile (platform.h) says and puts it in place. A failure gets one
// line on standard error (reportCannotWrite); the result says whether the file was written. `what`
// names the file in that line: a setting such as VGAFX_SCREENSHOT, or "the screenshot".
bool writeScreenshot(const std::string& path, const Frame& frame,
                     const char* what = "VGAFX_SCREENSHOT");
bool writeDump(const std::string& path, std::span<const uint8_t> pixels);
// VGAFX_PALETTE_DUMP: the 256 DAC registers as 768 bytes, 6-bit red, green and blue each.
bool writePaletteDump(const std::string& path, const Palette& palette);

// The one wording of a screen file that cannot be written, for every writer:
//   cannot write VGAFX_DUMP="path": <reason>; <outcome>
// `what` is a setting name (the path follows as its quoted value) or words such as "the
// screenshot" (the quoted path follows after a space). The path is escaped, so the line stays
// one line.
void reportCannotWrite(const std::string& what, const std::string& path, const std::string& why,
                       const std::string& outcome);
// The reason for an errno in that line: the system's words, and for the two a user may not
// recognise (a closed pipe, the file-size limit) what they mean.
std::string writeErrorText(int error);

}  // namespace pc
