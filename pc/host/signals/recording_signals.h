// Completing a recording when a signal ends the program (Ctrl+C, SIGTERM, SIGHUP, abort(), a
// crash, ...) or when it calls quick_exit: the GIF gets its trailer after the last whole frame
// and goes in place under its final name, so the frames taken so far are kept and no temporary
// file is left.
//
// The handler runs only async-signal-safe calls (pwrite, ftruncate, write, linkat, rename,
// unlink, sigaction, raise) on values set up beforehand; the recorder publishes the length of
// its whole frames with one atomic store after each frame reaches the file.
#pragma once

#include <cstdint>

#include "files/screen_files.h"

namespace pc::recording_signals {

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

}  // namespace pc::recording_signals
