// The list of peers that were built and could open their surfaces here.
#include <cstdio>

#include "peers.h"

namespace bench {

std::vector<Implementation> peers() {
    std::vector<Implementation> list;
    Implementation peer{};
#if VGAFX_BENCH_ALLEGRO4
    if (openAllegro4(peer))
        list.push_back(peer);
    else
        std::fprintf(stderr, "allegro4: cannot open a memory bitmap; left out\n");
#else
    std::fprintf(stderr, "allegro4: not built (liballegro4-dev was not found); left out\n");
#endif
#if VGAFX_BENCH_SDL2_GFX
    if (openSdl2Gfx(peer))
        list.push_back(peer);
    else
        std::fprintf(stderr, "sdl2_gfx: cannot open a software renderer; left out\n");
#else
    std::fprintf(stderr, "sdl2_gfx: not built (libsdl2-gfx-dev was not found); left out\n");
#endif
    return list;
}

}  // namespace bench
