// The peers, each built only where its library is installed. Each opens its own 320 x 200
// 8-bit surface; false when that fails here.
#pragma once

#include "shapes.h"

namespace bench {

// A peer library drawing a case's calls onto its own surface.
struct Implementation {
    const char* name;
    // Draws shapes[0 ... n - 1], or n / 5 passes when `passes` is true.
    void (*draw)(const Shape* shapes, std::size_t n, bool passes);
};

bool openAllegro4(Implementation& out);
bool openSdl2Gfx(Implementation& out);

}  // namespace bench
