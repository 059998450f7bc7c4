// What the portable core asks of the PC it runs on: the few calls that need the system's own
// interfaces. Each PC implements them in its own folder (the host PC in pc/host, with POSIX
// calls); nothing in pc/shared calls the system for these itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/timing.h"

namespace pc {

struct DisplayEntry;  // display/display.h
struct Settings;      // settings/settings.h

// --- The process (machine/machine.cpp) ---

// Called once, before the machine's state is made: prepares the process for the faults its
// surroundings can hand it (closed standard streams, a closed pipe) and hooks the exit status of
// a program whose screen file failed.
void prepareProcess();
// Each setting this PC cannot honour (a file on a PC that writes none) gets one line on standard
// error and is cleared, so that the rest of the core never sees it.
void dropUnsupportedSettings(Settings& settings);
// The name the program was started by, as the shell shows it; empty when it is not known.
std::string_view startedName();
// The names of the environment's variables, for the settings' check of misspelt ones.
std::vector<std::string_view> environmentNames();
// Why `name` cannot name the program's files on this PC, beyond what no PC's files take (an empty
// name, a slash, a control character): a character or a name its file system refuses, in words
// that follow "VGAFX_NAME=..."; empty when it can.
std::string fileNameFault(std::string_view name);

// --- The keyboard (machine/keyboard.cpp) ---

bool standardInputIsTerminal();
// True when standard input has data waiting or is at its end (or is closed or broken): the
// moment a DOS program polling the keyboard would see a key. Never blocks, never reads.
bool standardInputReady();
// Reads at most `most` bytes that are waiting, never blocking: how many were read. `atEnd` is set
// when standard input has ended, is closed or broken.
size_t readStandardInput(uint8_t* into, size_t most, bool& atEnd);

// --- The clock (machine/keyboard.cpp, machine/delay.cpp) ---

// Waits until `due` on the PC's clock (machine/timing.h); a display with a process of its own
// keeps its pace meanwhile.
void sleepUntil(Clock::time_point due);
// Called at every refresh, in every mode: a PC whose surroundings run only when the program
// hands them control (a browser's events, its painting) lets them run here.
void letSurroundingsRun();
// The catch-up rule of the paced poll (PollPace::catchUp in machine/pacer.h): how late this
// PC's waits may end.
std::chrono::nanoseconds pacedPollCatchUp();

// --- The displays (display/display_choice.cpp) ---

// This PC's displays, in order of preference for an unset VGAFX_DISPLAY; the last always opens.
std::span<const DisplayEntry> displayTable();

// --- Screen files (files/) ---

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
// Writes all of `bytes` at `offset` (or, with offset -1, where the stream stands): 0 or errno.
int writeScreenFileBytes(const ScreenFileTarget& t, const uint8_t* bytes, size_t size,
                         int64_t offset);
// Cuts the file to `length` bytes: 0 or errno.
int truncateScreenFile(const ScreenFileTarget& t, int64_t length);
// A new file's bytes on the disk before it goes in place (nothing for a file written in
// place): 0 or errno.
int syncScreenFile(const ScreenFileTarget& t);
// Puts a finished new file in place: 0, or the errno of what failed. Async-signal-safe (linkat
// and rename on names made beforehand), so that a signal can complete a recording.
int commitScreenFile(const ScreenFileTarget& t);
// Removes the named temporary file of a write that failed.
void abandonScreenFile(const ScreenFileTarget& t);
// Closes the file; fd becomes -1.
void closeScreenFile(ScreenFileTarget& t);
// A screen file that was asked for (VGAFX_SCREENSHOT, VGAFX_DUMP, VGAFX_RECORD) could not be
// written whole: the program exits with status 1 instead of what it returned, its output flushed
// first, so that a script notices.
void noteScreenFileFailed();

// The names of the files in `folder` ("" is the current one); none when it cannot be read.
std::vector<std::string> namesInFolder(const std::string& folder);
// Makes `path` as a new empty file, never over one that exists: 0 or errno (EEXIST when taken).
int claimNewFile(const std::string& path);

// --- Completing a recording that a signal interrupts (files/recorder_gif.cpp) ---
//
// When a signal ends the program (Ctrl+C, SIGTERM, SIGHUP, abort(), a crash, ...) or it calls
// quick_exit, the GIF gets its trailer after the last whole frame and goes in place under its
// final name, so the frames taken so far are kept and no temporary file is left.
namespace recording_signals {

// Notes which signals end the process by their default action now, before a display puts its
// own handlers in place: those are the ones a recording completes on. A handler the program
// installed itself is its own plan and is left alone.
void noteDefaults();
// From now on those signals, and quick_exit, complete the file: ';' at offset `end` (or at the
// end of a stream that cannot seek), then commitScreenFile(target). A handler put in place since
// noteDefaults (the terminal display's restore) runs first; then the signal ends the program as
// it would have.
void arm(const ScreenFileTarget& target);
// The length of the file's whole frames: the trailer goes there.
void setEnd(int64_t end);
// The recorder has completed or dropped the file itself; the handlers go.
void disarm();
// The recorder completes the file itself: synced and put in place with no signal let in half
// way, then the handlers go. 0 or the errno of what failed.
int commitAndDisarm(const ScreenFileTarget& target);

}  // namespace recording_signals

}  // namespace pc
