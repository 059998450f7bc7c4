// Segment A000h: 64 KiB of memory, of which the first 64000 bytes are the mode 13h screen.
// Compiled by every PC that keeps the segment in its own memory (the host and the web page).
#include <pc.h>

#include "machine/video_segment.h"

namespace pc {

namespace detail {
VideoSegment segmentA000{};
}  // namespace detail

std::span<const uint8_t, kSegmentBytes> videoMemory() noexcept {
    return std::span<const uint8_t, kSegmentBytes>(detail::segmentA000.bytes);
}

std::span<const uint8_t> visibleScreen() noexcept {
    return videoMemory().first(kScreenBytes);
}

}  // namespace pc
