// The raster of mode 13h as port 3DAh (input status #1) shows it: a 25.175 MHz dot clock, 800 dots
// a line, 449 lines a frame, about 70.086 frames a second; 400 lines shown, the vertical retrace
// in lines 412 and 413. Bit 3 is set during the vertical retrace, bit 0 while the display is
// blanked (outside the 640 dots and 400 lines shown).
#pragma once

#include <chrono>
#include <cstdint>

namespace pc {

namespace raster {
inline constexpr uint64_t kDotsPerLine = 800;
inline constexpr uint64_t kLinesPerFrame = 449;
inline constexpr uint64_t kDotsPerFrame = kDotsPerLine * kLinesPerFrame;
inline constexpr uint64_t kShownDots = 640;
inline constexpr uint64_t kShownLines = 400;
inline constexpr uint64_t kRetraceStartLine = 412;
inline constexpr uint64_t kRetraceEndLine = 414;  // the first line after it
inline constexpr uint8_t kRetraceBit = 0x08;
inline constexpr uint8_t kBlankedBit = 0x01;

// The dot clock is 25.175 MHz: 1007 dots every 40000 ns.
uint64_t dotAt(std::chrono::nanoseconds since);
// The earliest time since the start at which dot `dot` has begun.
std::chrono::nanoseconds timeOfDot(uint64_t dot);
// Port 3DAh's answer while dot `dot` (counted from the start of a frame) is drawn.
uint8_t inputStatus(uint64_t dot);
}  // namespace raster

// Reads of port 3DAh by a program that waits for the retrace. The classic wait
//   while (inp(0x3DA) & 8) {}  while (!(inp(0x3DA) & 8)) {}
// spins on the port. A read that finds bit 3 as the read before it found it is such a spin:
// instead of answering at once it answers for the next moment the vertical status changes (the
// start or the end of the retrace, the start of the next frame), for which the reader sleeps;
// however late the sleep ends, the answer is the status of that moment, so no retrace is missed.
// So the wait costs a few reads a frame and returns once a frame, and a read that finds bit 3
// changed (the one that ends either loop) is answered at once.
class RetraceWatch {
  public:
    struct Answer {
        uint8_t status;               // what port 3DAh reads
        std::chrono::nanoseconds at;  // the moment it belongs to; the reader sleeps until then
        bool retraceBegins;           // the first read that sees this frame's retrace: refresh
    };
    // A read at time `now` since the raster started.
    Answer read(std::chrono::nanoseconds now);

  private:
    enum LastRead : uint8_t { kNone, kNoRetrace, kRetrace };
    LastRead lastRead_ = kNone;  // what the previous read found in bit 3
    uint64_t seenFrame_ = UINT64_MAX;
};

}  // namespace pc
