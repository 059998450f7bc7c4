// The terminal's own state while the `terminal` display shows the picture, and its exact
// restore on every way out: leaving the mode, exit, std::terminate, every signal whose default
// action ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, ...), and around
// SIGTSTP/SIGCONT. Only async-signal-safe calls (write, poll, tcsetattr, tcflush, dup2, sigaction)
// run in handlers.
//
// While the picture is shown:
// - drawing goes to drawingOutput(): the terminal opened a second time, non-blocking, so that a
//   slow or stopped terminal never holds up the program, its keys or its signals;
// - flow control (Ctrl+S, Ctrl+Q) is off, so Ctrl+S is a key and cannot freeze the output;
// - what is written to standard output, and to standard error when it is the same terminal, is
//   held in memory and written out after the main screen is back (held_output.h), so that no
//   line is drawn over the picture or lost with the alternate screen.
#pragma once

#include <string>
#include <string_view>

namespace pc::terminal {

// Saves the mode of the terminal on standard input, then turns off echo, line editing and flow
// control (signals from Ctrl+C and Ctrl+Z still work), switches standard output to the alternate
// screen and hides the cursor; in the background of its session, all that waits until the
// program has the foreground (readyToDraw). Installs the signal handlers, a terminate handler and
// an exit hook. On failure nothing is changed and `why` says what went wrong.
bool enter(std::string& why);

// Main screen, cursor and mode back exactly as enter found them, held messages written out;
// handlers back as they were. Does nothing when not entered.
void leave();

// Puts `keys` back into the terminal's input, after what is waiting there (TIOCSTI), so that
// keys the program read with the terminal's replies reach the shell as if left unread. At most
// 256 bytes. Does nothing when not entered, or where the system refuses (no controlling
// terminal, TIOCSTI turned off).
void giveBack(std::string_view keys);

// Bytes written on every way out just before the main screen comes back, after any escape
// sequence cut short is ended: what removes state a display left in the terminal (the kitty
// graphics images). At most 64 bytes; empty for none.
void setLeaveExtra(std::string_view bytes);

// The descriptor to draw on: the terminal of standard output, non-blocking. A write may take
// fewer bytes than given, or none (EAGAIN); nothing written to it ever waits. -1 when not entered.
int drawingOutput();

// Called before each frame. Enters the display's state when the program has the foreground
// and is not in it: started in the background and brought to the foreground with fg, or continued
// after a stop (the mode to restore is taken again then, as the shell gives it). Returns false
// while the terminal is not ours to draw on (stopped, or in the background of its session).
bool readyToDraw();

// True once after the picture must be drawn whole again: the terminal was resized (SIGWINCH)
// or the program was continued.
bool takeRedrawRequest();

}  // namespace pc::terminal
