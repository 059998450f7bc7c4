/*
 * Holds the one video segment and the one machine state that callers share, handing out the
 * segment's bytes as read-only views.
 */
#include "machine.h"

#include <unistd.h>

#include <pc.h>

namespace pc {

namespace detail {
VideoSegment segmentA000{};
}  // namespace detail

std::span<const uint8_t, kSegmentBytes> videoMemory() noexcept {
    return std::span<const uint8_t, kSegmentBytes>(detail::segmentA000.bytes);
}

std::span<const uint8_t> visibleScreen() noexcept { return videoMemory().first(kScreenBytes); }

Machine& machine() {
    static Machine m = [] {
        // Runs on the first call only, so later changes to the environment go unnoticed.
        Machine fresh;
        fresh.settings = readSettings();
        fresh.keyboard.inputIsTerminal = isatty(STDIN_FILENO) == 1;
        return fresh;
    }();
    return m;
}

}  // namespace pc
