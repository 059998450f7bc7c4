// The machine's floor for a case: the byte stores its calls make, recorded once from a plain model
// of the routines and replayed onto a plain 64 KiB array, first as one byte store each in a
// plain loop, then with memset for each span of a row and byte stores for the other pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_main.h"
#include "models/stepwise.h"
#include "shapes.h"

namespace bench {
namespace {

// Carries its own colour because the replay walks the spans without going back to the calls they
// came from.
struct Span {
    uint16_t offset;
    uint16_t count;
    uint8_t color;
};

// The sink the step-by-step routines draw into. It keeps the same stores in two forms: offsets and
// colors list every byte for the "bytes" replay, while the pixel arrays and spans divide those
// bytes between them for "limit". Each offset array must stay the same length as its colour array,
// as they are read by a common index.
struct Record {
    std::vector<uint16_t> offsets;  // every byte store, in order
    std::vector<uint8_t> colors;
    std::vector<uint16_t> pixelOffsets;  // the stores outside spans, in order
    std::vector<uint8_t> pixelColors;
    std::vector<Span> spans;  // the spans, in order

    void pixel(uint32_t offset, uint8_t color) {
        offsets.push_back(static_cast<uint16_t>(offset));
        colors.push_back(color);
        pixelOffsets.push_back(static_cast<uint16_t>(offset));
        pixelColors.push_back(color);
    }
    // A span of 3 at offset 640 appends 640, 641 and 642 to offsets but only one entry to spans.
    // It stays out of pixelOffsets, or "limit" would store its bytes twice.
    void span(uint32_t offset, uint32_t count, uint8_t color) {
        for (uint32_t k = 0; k < count; ++k) {
            offsets.push_back(static_cast<uint16_t>(offset + k));
            colors.push_back(color);
        }
        spans.push_back({static_cast<uint16_t>(offset), static_cast<uint16_t>(count), color});
    }
};

// Both replays write here. At 64 KiB, every 16-bit offset falls inside the array, so the byte
// loops need no bounds test.
alignas(64) uint8_t floorSegment[65536];

void record(Record& r, const Shape& s) {
    // The kinds use different numbers of arguments: a pixel two, a circle or span three, a line,
    // rectangle or bar all four.
    switch (s.kind) {
        case Kind::Pixel:
            stepwise::putPixel(r, s.a, s.b, s.color);
            break;
        case Kind::Line:
            stepwise::drawLine(r, s.a, s.b, s.c, s.d, s.color);
            break;
        case Kind::Circle:
            stepwise::drawCircle(r, s.a, s.b, s.c, s.color);
            break;
        case Kind::Rect:
            stepwise::drawRect(r, s.a, s.b, s.c, s.d, s.color);
            break;
        case Kind::Bar:
            stepwise::drawBar(r, s.a, s.b, s.c, s.d, s.color);
            break;
        case Kind::Span:
            stepwise::horizLine(r, s.a, s.b, s.c, s.color);
            break;
    }
}

}  // namespace

void registerLimits(const Case& c) {
    // Both lambdas hold a share of the record, which keeps it alive when the benchmarks run after
    // this function has returned. Recording happens here, outside the timed loops.
    auto r = std::make_shared<Record>();
    for (const Shape& s : c.calls)
        record(*r, s);
    const double calls = static_cast<double>(c.count);
    // An average per counted unit: for the demo cases count is the number of passes, not of
    // shapes, so this is stores per pass there.
    const double stores = static_cast<double>(r->offsets.size()) / calls;

    benchmark::RegisterBenchmark((c.name + "/bytes").c_str(),
                                 [r, calls, stores](benchmark::State& state) {
                                     const uint16_t* offsets = r->offsets.data();
                                     const uint8_t* colors = r->colors.data();
                                     const std::size_t n = r->offsets.size();
                                     for (auto _ : state) {
                                         for (std::size_t i = 0; i < n; ++i)
                                             floorSegment[offsets[i]] = colors[i];
                                         // Makes the compiler treat the array as read here;
                                         // otherwise it could drop stores that the next iteration
                                         // overwrites.
                                         benchmark::ClobberMemory();
                                     }
                                     state.counters["calls"] = calls;
                                     state.counters["stores"] = stores;
                                 });

    benchmark::RegisterBenchmark((c.name + "/limit").c_str(),
                                 [r, calls, stores](benchmark::State& state) {
                                     const uint16_t* offsets = r->pixelOffsets.data();
                                     const uint8_t* colors = r->pixelColors.data();
                                     const std::size_t n = r->pixelOffsets.size();
                                     for (auto _ : state) {
                                         for (std::size_t i = 0; i < n; ++i)
                                             floorSegment[offsets[i]] = colors[i];
                                         // Spans follow all the pixels rather than keeping call
                                         // order, so where shapes overlap the final colour can
                                         // differ from the "bytes" replay; the number of bytes
                                         // stored is the same.
                                         for (const Span& s : r->spans)
                                             std::memset(floorSegment + s.offset, s.color, s.count);
                                         benchmark::ClobberMemory();
                                     }
                                     state.counters["calls"] = calls;
                                     state.counters["stores"] = stores;
                                 });
}

}  // namespace bench
