// Standard output and error held in memory while the terminal shows the picture, and written out
// after the main screen is back: a line the program prints then would be drawn over the picture
// and lost with the alternate screen. The lines are kept in an anonymous memory file, never under
// TMPDIR, up to kHeldBytes; past that they are counted and one line says how many were left out.
#pragma once

#include <cstddef>

namespace pc::terminal {

inline constexpr size_t kHeldBytes = size_t{1} << 20;

// Decides what is held: standard output unless the picture is drawn through it
// (`drawingOnStdout`), and standard error when it is the same terminal as standard output.
// Main code, before holdOutput.
void prepareHeldOutput(bool drawingOnStdout);

// Points the held streams at the memory file. Async-signal-safe.
void holdOutput();

// Points the streams back at their terminal and writes out what they got meanwhile (at most
// kHeldBytes, then the line about the rest), leaving the memory file empty. Async-signal-safe;
// `deadlineMs` (CLOCK_MONOTONIC milliseconds) bounds the wait for a terminal that takes no output.
void releaseOutput(long deadlineMs);

// Keeps the memory file within kHeldBytes, counting what is cut off. Main code, between frames.
void boundHeldOutput();

// Closes what prepareHeldOutput opened; the streams must be released. Main code.
void closeHeldOutput();

}  // namespace pc::terminal
