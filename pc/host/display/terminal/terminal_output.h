// A frame's bytes on their way to the terminal: written as fast as the terminal takes them, and
// never waited for. One frame at a time: the next one is made only once the last has gone, so a
// slow or stopped terminal gets fewer frames while the program, its keys and its signals go on
// at full speed.
#pragma once

#include <cstddef>
#include <string>

#include "machine/timing.h"

namespace pc {

class TerminalOutput {
  public:
    // True while bytes of the last frame still wait for room in the terminal.
    bool busy() const { return sent_ < bytes_.size(); }

    // The buffer the next frame is appended to; empty, and only to be used while not busy().
    std::string& nextFrame();

    // Forgets what is still unsent, for a terminal that is about to be drawn whole again; the next
    // frame starts by ending any escape sequence the dropped bytes cut short.
    void drop();

    // Writes what the terminal takes now, without waiting. False once the terminal is gone.
    bool pump();

    // Whether a new frame may be made at `now`: not while bytes of the last one wait for room or
    // sit in the terminal's output queue, and not until the time since the last frame is
    // kBudget times what making it took.
    bool mayStartFrame(Clock::time_point now) const;

    // Notes a frame made between start and end, for mayStartFrame.
    void frameMade(Clock::time_point start, Clock::time_point end);

    // Making a frame may take at most 1/kBudget of the time. Writing it never waits: a slow
    // terminal gets fewer frames, the machine is not slowed.
    static constexpr int kBudget = 50;

  private:
    std::string bytes_;
    size_t sent_ = 0;
    bool cut_ = false;  // a frame was dropped half sent
    Clock::time_point nextFrame_{};
};

}  // namespace pc
