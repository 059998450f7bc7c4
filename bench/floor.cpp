// The floor: what the machine needs at the least to leave the screen a case leaves.
//
// The stores a plain implementation of the routines makes (the step-by-step model: one byte store
// per pixel of a line, a circle, an outline's side or a single pixel, one fill per span of a row)
// are recorded once, call by call, and replayed onto a plain 64 KiB array. The replay is as tight
// as a loop can make it: per call the colour is loaded once and stays in a register, the loop
// bounds are pointers computed before each loop, and the only work per pixel is loading its ready
// 16-bit offset and storing one byte; each span is one memset. Nothing is tested or clipped: the
// offsets are already on the screen. Repeated pixels are stored again, as the routines store them.
#include <cstring>
#include <memory>

#include "contenders.h"
#include "placement.h"

namespace bench {
namespace {

struct SpanStore {
    uint16_t offset;
    uint16_t count;
};

// The end of one call's pixels and spans in the record, and its colour.
struct CallStores {
    uint32_t pixelEnd;
    uint32_t spanEnd;
    uint8_t color;
};

struct Record {
    std::vector<uint16_t> pixels;
    std::vector<SpanStore> spans;
    std::vector<CallStores> calls;
    std::size_t stores = 0;

    // The step-by-step model's sink.
    void pixel(uint32_t offset, uint8_t) {
        pixels.push_back(static_cast<uint16_t>(offset));
        ++stores;
    }
    void span(uint32_t offset, uint32_t count, uint8_t) {
        spans.push_back({static_cast<uint16_t>(offset), static_cast<uint16_t>(count)});
        stores += count;
    }
};

void recordCall(Record& r, const Shape& s) {
    shapes::Stepwise<Record> model{r};
    shapes::draw(model, s);
    r.calls.push_back(
        {static_cast<uint32_t>(r.pixels.size()), static_cast<uint32_t>(r.spans.size()), s.color});
}

std::shared_ptr<const Record> record(const Case& c) {
    auto r = std::make_shared<Record>();
    for (const Shape& s : c.calls)
        recordCall(*r, s);
    return r;
}

alignas(64) uint8_t floorSurface[65536];

template <int kPad>
BENCH_PLACED void floorSweep(const Record& r) {
    placeCode<kPad>();
    uint8_t* const surface = floorSurface;
    const uint16_t* pixel = r.pixels.data();
    const SpanStore* span = r.spans.data();
    for (const CallStores& call : r.calls) {
        const uint8_t color = call.color;
        const uint16_t* const pixelEnd = r.pixels.data() + call.pixelEnd;
        const SpanStore* const spanEnd = r.spans.data() + call.spanEnd;
        for (; pixel != pixelEnd; ++pixel)
            surface[*pixel] = color;
        for (; span != spanEnd; ++span)
            std::memset(surface + span->offset, color, span->count);
    }
}

struct PickFloor {
    template <int kPad>
    static constexpr auto at() {
        return &floorSweep<kPad>;
    }
};

}  // namespace

std::vector<Contender> floorContenders(const Case& c) {
    static constexpr auto sweeps = atEachPlacement<PickFloor>();
    const std::shared_ptr<const Record> r = record(c);
    std::vector<Contender> list;
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        const auto sweep = sweeps[i];
        list.push_back({"floor", kPlacements[i], [=] { sweep(*r); },
                        [=] {
                            std::memset(floorSurface, 0, sizeof floorSurface);
                            sweep(*r);
                            return std::span<const uint8_t>(floorSurface, 64000);
                        }});
    }
    return list;
}

double floorStoresPerCall(const Case& c) {
    return static_cast<double>(record(c)->stores) / static_cast<double>(c.count);
}

}  // namespace bench
