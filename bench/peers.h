// The peers, each built only where its library is installed. Each opens its own 320 x 200
// 8-bit surface; false when that fails here.
#pragma once

#include "shapes.h"

namespace bench {

bool openAllegro4(Implementation& out);
bool openSdl2Gfx(Implementation& out);

}  // namespace bench
