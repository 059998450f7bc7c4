// The terminal while it is asked what it can draw: echo and line editing off, so that the
// replies are neither shown nor held back until Enter, and back exactly as it was on every way
// out of that half second, a signal that ends the program included.
#pragma once

#include <signal.h>
#include <termios.h>

namespace pc {

// Turns off echo and line editing of the terminal on standard input while it lives. Ctrl+C,
// Ctrl+Z and the other signals that end or stop the program wait until the mode is back; a fault
// (SIGSEGV, SIGBUS, ...), which cannot wait, puts the mode back before it ends the program.
// SIGTTOU still stops a program in the background before it touches the terminal. One at a time.
class QuietTerminal {
  public:
    QuietTerminal();
    ~QuietTerminal();
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;
    // The mode was changed: replies can be read.
    bool ready() const { return changed_; }

  private:
    sigset_t previousMask_;
    bool handlersSet_ = false;
    bool changed_ = false;
};

}  // namespace pc
