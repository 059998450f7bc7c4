/*
 * Compares each frame with a kept copy, which is replaced only on a difference.
 */
#include "machine/screen_changes.h"

#include <algorithm>

namespace pc {

bool ScreenChanges::changedSince(const Frame& frame) {
    // Without seen_, an all-zero first frame would match the zeroed copy.
    const bool same = seen_ && frame.palette == palette_ &&
                      std::equal(pixels_.begin(), pixels_.end(), frame.pixels.begin());
    if (same) return false;
    std::copy_n(frame.pixels.begin(), pixels_.size(), pixels_.begin());
    palette_ = frame.palette;
    seen_ = true;
    return true;
}

}  // namespace pc
