// Files that record the screen: an 8-bit indexed PNG and the raw 64000 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "frame.h"

namespace pc {

// Each writes to a temporary name beside the target and renames it into place, so that a failed
// write never leaves a half-written file under the final name; a device or named pipe (such as
// /dev/stdout) is written in place, and a folder is refused. A failure gets one line on standard
// error; the result says whether the file was written. `what` names the file in that line.
bool writeScreenshot(const std::string& path, const Frame& frame,
                     const char* what = "VGAFX_SCREENSHOT");
bool writeDump(const std::string& path, std::span<const uint8_t> pixels);

// Where the bytes of a screen file go, for writers that produce the file themselves. A regular
// file or a name not yet taken gets a temporary file beside it (beside the file a symbolic link
// points to, for a link), which commitScreenFile renames into place once the writer has closed
// fd; a device or named pipe, and the program's own standard output or error, are written in
// place; a folder is refused.
struct ScreenFileTarget {
    int fd = -1;            // open for writing; -1 when the file cannot be written
    std::string temporary;  // empty when written in place
    std::string target;     // the name the temporary file takes
    std::string problem;    // why fd is -1
};
ScreenFileTarget openScreenFile(const std::string& path);
// Puts a finished temporary file in place: 0, or the errno of the failed rename.
int commitScreenFile(const ScreenFileTarget& t);
// Removes the temporary file of a write that failed.
void abandonScreenFile(const ScreenFileTarget& t);

}  // namespace pc
