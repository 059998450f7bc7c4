// A recording of the screen while the program is in mode 13h, as the machine feeds it: a frame
// may be taken at each keyboard poll or display refresh, and the last one when the mode ends.
#pragma once

#include "machine/frame.h"

namespace pc {

class ScreenRecorder {
  public:
    virtual ~ScreenRecorder() = default;
    // Called on every keyboard poll and on every display refresh; each takes a frame when due.
    virtual void poll(const Frame& frame) = 0;
    virtual void refreshed(const Frame& frame) = 0;
    // Takes `last` as the final frame and completes the file. False (after one line on standard
    // error) when the file could not be written whole.
    virtual bool finish(const Frame& last) = 0;
};

}  // namespace pc
