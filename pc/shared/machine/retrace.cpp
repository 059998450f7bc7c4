// The raster's clock: times to dots and back, the status bits of each dot, and the retrace wait.
#include "machine/retrace.h"

#include <initializer_list>

namespace pc {
namespace raster {

uint64_t dotAt(std::chrono::nanoseconds since) {
    if (since.count() <= 0) return 0;
    const auto ns = static_cast<uint64_t>(since.count());
    return ns / 40000 * 1007 + ns % 40000 * 1007 / 40000;
}

std::chrono::nanoseconds timeOfDot(uint64_t dot) {
    const uint64_t ns = dot / 1007 * 40000 + (dot % 1007 * 40000 + 1006) / 1007;
    return std::chrono::nanoseconds(static_cast<int64_t>(ns));
}

uint8_t inputStatus(uint64_t dot) {
    const uint64_t line = dot % kDotsPerFrame / kDotsPerLine;
    const uint64_t dotInLine = dot % kDotsPerLine;
    uint8_t status = 0;
    if (line >= kShownLines || dotInLine >= kShownDots) status |= kBlankedBit;
    if (line >= kRetraceStartLine && line < kRetraceEndLine) status |= kRetraceBit;
    return status;
}

}  // namespace raster

namespace {

// The next moment after `dot` a spinning reader is woken for: the start of the retrace, its end,
// the start of the next frame (where the display is shown again, for a reader waiting for bit 0
// to clear). The end of the lines shown is left out: a sleep that overshot it by the 12 lines up
// to the retrace would miss the retrace altogether.
uint64_t nextVerticalChange(uint64_t dot) {
    using namespace raster;
    const uint64_t frameStart = dot - dot % kDotsPerFrame;
    const uint64_t line = dot % kDotsPerFrame / kDotsPerLine;
    for (const uint64_t change : {kRetraceStartLine, kRetraceEndLine}) {
        if (line < change) return frameStart + change * kDotsPerLine;
    }
    return frameStart + kDotsPerFrame;
}

}  // namespace

RetraceWatch::Answer RetraceWatch::read(std::chrono::nanoseconds now) {
    uint64_t dot = raster::dotAt(now);
    Answer answer{raster::inputStatus(dot), now, false};
    bool inRetrace = (answer.status & raster::kRetraceBit) != 0;
    if (lastRead_ == (inRetrace ? kRetrace : kNoRetrace)) {  // a spin: sleep to the next change
        dot = nextVerticalChange(dot);
        answer = {raster::inputStatus(dot), raster::timeOfDot(dot), false};
        inRetrace = (answer.status & raster::kRetraceBit) != 0;
    }
    lastRead_ = inRetrace ? kRetrace : kNoRetrace;
    if (inRetrace) {
        const uint64_t frame = dot / raster::kDotsPerFrame;
        answer.retraceBegins = frame != seenFrame_;
        seenFrame_ = frame;
    }
    return answer;
}

}  // namespace pc
