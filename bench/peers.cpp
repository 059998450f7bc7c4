// The peers that were built and could open their surfaces here, as contenders of a case.
#include <cstdio>

#include "contenders.h"
#include "peers.h"

namespace bench {
namespace {

std::vector<Peer> openPeers() {
    std::vector<Peer> list;
    Peer peer{};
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

}  // namespace

std::vector<Contender> peerContenders(const Case& c) {
    static const std::vector<Peer> peers = openPeers();
    std::vector<Contender> list;
    for (const Peer& peer : peers) {
        const auto draw = peer.draw;
        const Case* cp = &c;
        // A shared library: its code is where the loader put it, one placement only.
        list.push_back({peer.name, -1, [=] { draw(*cp); }, {}});
    }
    return list;
}

}  // namespace bench
