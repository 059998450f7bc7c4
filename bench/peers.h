// The peers, each built only where its library is installed. Each opens its own 320 x 200
// 8-bit surface; false when that fails here.
#pragma once

#include "shapes.h"

namespace bench {

// A peer library drawing a case onto its own surface.
struct Peer {
    const char* name;
    void (*draw)(const Case& c);
};

bool openAllegro4(Peer& out);
bool openSdl2Gfx(Peer& out);

}  // namespace bench
