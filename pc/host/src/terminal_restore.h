// The terminal's own state while the `terminal` display shows the picture, and its exact
// restore on every way out: leaving the mode, exit, SIGINT, SIGTERM, SIGHUP, and around
// SIGTSTP/SIGCONT. Only async-signal-safe calls (write, tcsetattr, sigaction) run in handlers.
#pragma once

#include <string>

namespace pc::terminal {

// Saves the mode of the terminal on standard input, then turns off echo and line editing
// (signals from Ctrl+C and Ctrl+Z still work), switches standard output to the alternate screen
// and hides the cursor. Installs the signal handlers and an exit hook. On failure nothing is
// changed and `why` says what went wrong.
bool enter(std::string& why);

// Main screen, cursor and mode back exactly as enter found them; handlers back as they were.
// Does nothing when not entered.
void leave();

// Called before each frame. Re-enters the display's state after the program was continued in
// the foreground (SIGCONT); returns false while the terminal is not ours to draw on (stopped
// or in the background).
bool readyToDraw();

// True once after the picture must be drawn whole again: the terminal was resized (SIGWINCH)
// or the program was continued.
bool takeRedrawRequest();

}  // namespace pc::terminal
