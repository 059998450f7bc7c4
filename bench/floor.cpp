// The floor: what the machine needs at the least to leave the screen a case leaves.
//
// The stores a plain implementation of the routines makes (the step-by-step model: one byte store
// per pixel of a line, a circle, an outline's side or a single pixel, one fill per span of a row)
// are recorded once, call by call, and replayed onto a plain 64 KiB array. The replay is as tight
// as a loop can make it: per call the colour is loaded once and stays in a register, the loop
// bounds are pointers computed before each loop, and the only work per pixel is loading its ready
// 16-bit offset and storing one byte. A span below 64 bytes is filled the way the C library's
// memset fills memory, without the call: by its length, two or four wide stores from both ends
// that overlap unless they meet (16 bytes from 16 on, 8, 4 or 2 below), the colour's 16 bytes
// built once per call; a longer span is one memset, whose loop of the widest stores the CPU has
// wins there. Nothing is tested or clipped: the offsets are already
// on the screen. Repeated pixels are stored again, as the routines store them.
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

// Spans from this many bytes on are filled with memset.
constexpr uint32_t kLongSpan = 64;

// The end of one call's pixels and spans in the record, its colour, and whether any of its spans
// is long; the spans of such a call are all filled with memset (a call's spans have one width).
struct CallStores {
    uint32_t pixelEnd;
    uint32_t spanEnd;
    uint8_t color;
    bool longSpans;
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
    const std::size_t firstSpan = r.spans.size();
    shapes::Stepwise<Record> model{r};
    shapes::draw(model, s);
    bool longSpans = false;
    for (std::size_t i = firstSpan; i < r.spans.size(); ++i)
        longSpans |= r.spans[i].count >= kLongSpan;
    r.calls.push_back({static_cast<uint32_t>(r.pixels.size()),
                       static_cast<uint32_t>(r.spans.size()), s.color, longSpans});
}

std::shared_ptr<const Record> record(const Case& c) {
    auto r = std::make_shared<Record>();
    for (const Shape& s : c.calls)
        recordCall(*r, s);
    return r;
}

alignas(64) uint8_t floorSurface[65536];

// 16 bytes of one colour in a vector register, built once per call from its 8-byte pattern.
using Fill16 = uint64_t __attribute__((vector_size(16)));

// `count` bytes (below kLongSpan) of the fill's colour from `p` on, as memset fills them.
inline void fillShortSpan(uint8_t* p, uint32_t count, Fill16 f) {
    uint8_t* const end = p + count;
    const uint64_t f8 = f[0];
    const auto f4 = static_cast<uint32_t>(f8);
    const auto f2 = static_cast<uint16_t>(f8);
    if (count >= 16) {
        std::memcpy(p, &f, 16);
        std::memcpy(end - 16, &f, 16);
        if (count > 32) {
            std::memcpy(p + 16, &f, 16);
            std::memcpy(end - 32, &f, 16);
        }
    } else if (count >= 4) {
        if (count >= 8) {
            std::memcpy(p, &f8, 8);
            std::memcpy(end - 8, &f8, 8);
        } else {
            std::memcpy(p, &f4, 4);
            std::memcpy(end - 4, &f4, 4);
        }
    } else if (count >= 2) {
        std::memcpy(p, &f2, 2);
        std::memcpy(end - 2, &f2, 2);
    } else if (count == 1) {
        *p = static_cast<uint8_t>(f8);
    }
}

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
        if (call.longSpans) {
            for (; span != spanEnd; ++span)
                std::memset(surface + span->offset, color, span->count);
        } else if (span != spanEnd) {
            const Fill16 fill = Fill16{} + color * uint64_t{0x0101'0101'0101'0101};
            for (; span != spanEnd; ++span)
                fillShortSpan(surface + span->offset, span->count, fill);
        }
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
