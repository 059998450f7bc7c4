// Files that record the screen: an 8-bit indexed PNG and the raw 64000 bytes, and where the bytes
// of every screen file go.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "machine/frame.h"

namespace pc {

// Each writes the file as openScreenFile says and puts it in place. A failure gets one line on
// standard error (reportCannotWrite); the result says whether the file was written. `what`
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

// Where the bytes of a screen file go.
// - A name not yet taken, or a regular file the program owns with one link: the bytes go to an
//   unnamed file in the same folder (a short unique name where the file system has no unnamed
//   files), which commitScreenFile puts in place of the final name at the end, with the old
//   file's mode, owner and group. A failed write never leaves a partial file under the final
//   name, and an unnamed file leaves nothing behind at all.
// - A regular file the program may write but cannot replace keeping what it is (another user's
//   file, one with more than one hard link, one in a folder the program may not write): written
//   in place, as the shell's `>` writes it.
// - A file the program may not write is refused, as the shell's `>` refuses it.
// - A symbolic link is followed, also when it dangles (the file it names is made); the link
//   stays. A loop of links is refused.
// - A device or named pipe, and the program's own standard output or error, are written in
//   place; a folder is refused.
struct ScreenFileTarget {
    int fd = -1;           // open for writing; -1 when the file cannot be written
    bool ownFile = false;  // fd is a regular file of this write alone, from offset 0
    // Set when the bytes go to a new file that commitScreenFile puts in place:
    std::string target;     // the final name (the file a link names, for a link)
    std::string temporary;  // the short unique name the new file has, or takes when linked
    std::string unnamedFd;  // "/proc/self/fd/N" while the new file has no name yet
    std::string problem;    // why fd is -1
};
ScreenFileTarget openScreenFile(const std::string& path);
// Puts a finished new file in place: 0, or the errno of what failed. Async-signal-safe (linkat
// and rename on names made beforehand), so that a signal can complete a recording.
int commitScreenFile(const ScreenFileTarget& t);
// Removes the named temporary file of a write that failed.
void abandonScreenFile(const ScreenFileTarget& t);

}  // namespace pc
