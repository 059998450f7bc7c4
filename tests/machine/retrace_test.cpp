// The raster of mode 13h through port 3DAh: the status bits line by line, the clock's rate, and
// the classic retrace wait returning once a frame after a few reads, sleeping in between.
#include <gtest/gtest.h>

#include <chrono>

#include "machine/retrace.h"

namespace {

using std::chrono::nanoseconds;
namespace raster = pc::raster;

uint64_t dotOf(uint64_t line, uint64_t dot) {
    return line * raster::kDotsPerLine + dot;
}

TEST(Raster, StatusBitsFollowTheLines) {
    const struct {
        uint64_t line, dot;
        uint8_t status;
    } cases[] = {{0, 0, 0x00},     {0, 639, 0x00}, {0, 640, 0x01},   {0, 799, 0x01},
                 {399, 0, 0x00},   {400, 0, 0x01}, {411, 799, 0x01}, {412, 0, 0x09},
                 {413, 799, 0x09}, {414, 0, 0x01}, {448, 799, 0x01}, {449, 0, 0x00}};
    for (const auto& c : cases) {
        EXPECT_EQ(int{raster::inputStatus(dotOf(c.line, c.dot))}, int{c.status})
            << "line " << c.line << " dot " << c.dot;
    }
}

TEST(Raster, TimesAndDotsAreEachOthersInverse) {
    for (const uint64_t dot : {0ull, 1ull, 1006ull, 1007ull, 359200ull, 123456789ull}) {
        const nanoseconds t = raster::timeOfDot(dot);
        EXPECT_EQ(raster::dotAt(t), dot) << dot;
        EXPECT_LT(raster::dotAt(t - nanoseconds(1)), dot == 0 ? 1 : dot) << dot;
    }
    // 25.175 MHz / 359200 dots: 700.86 frames in ten seconds.
    EXPECT_EQ(raster::dotAt(std::chrono::seconds(10)) / raster::kDotsPerFrame, 700u);
}

// A program's wait on a clock of its own: each read costs `readCost`; a read that answers for a
// later moment has slept until then.
struct WaitingProgram {
    pc::RetraceWatch watch;
    nanoseconds now{0};
    nanoseconds readCost{300};
    nanoseconds lateWake{0};  // how much later than asked a sleep ends
    int reads = 0;
    int refreshes = 0;

    uint8_t read() {
        ++reads;
        now += readCost;
        const pc::RetraceWatch::Answer a = watch.read(now);
        EXPECT_GE(a.at, now);
        if (a.at > now) now = a.at + lateWake;
        refreshes += a.retraceBegins;
        return a.status;
    }
    // Gives up after a thousand reads, so that a wait that never ends fails instead of hanging.
    void classicWait() {
        const int limit = reads + 1000;
        while ((read() & 8) && reads < limit) {
        }
        while (!(read() & 8) && reads < limit) {
        }
        ASSERT_LT(reads, limit) << "the wait did not end";
    }
    uint64_t frame() const { return raster::dotAt(now) / raster::kDotsPerFrame; }
};

TEST(RetraceWatch, TheClassicWaitReturnsOnceAFrameAfterAFewReads) {
    WaitingProgram p;
    for (nanoseconds work : {nanoseconds(0), nanoseconds(50'000), nanoseconds(9'000'000)}) {
        p = WaitingProgram{};
        for (int frame = 1; frame <= 700; ++frame) {
            p.now += work;  // what the program does between waits
            p.classicWait();
            ASSERT_EQ(p.frame(), static_cast<uint64_t>(frame - 1)) << "work " << work.count();
            ASSERT_EQ(raster::inputStatus(raster::dotAt(p.now)) & 8, 8);
        }
        EXPECT_EQ(p.refreshes, 700);
        EXPECT_LE(p.reads, 700 * 8) << "work " << work.count();
    }
}

// A loaded machine wakes a sleeper late, here by 20 lines, longer than the retrace and than the
// lines between the end of the picture and the retrace: still no frame is missed.
TEST(RetraceWatch, ALateWakeMissesNoRetrace) {
    WaitingProgram p;
    p.lateWake = nanoseconds(20 * 800 * 40000 / 1007);
    for (int frame = 1; frame <= 700; ++frame) {
        p.classicWait();
        ASSERT_EQ(p.frame(), static_cast<uint64_t>(frame - 1));
    }
    EXPECT_EQ(p.refreshes, 700);
}

TEST(RetraceWatch, WaitingForTheRetraceAloneAlsoReturnsOnceAFrame) {
    WaitingProgram p;
    for (int frame = 1; frame <= 100; ++frame) {
        while (!(p.read() & 8)) {
        }
        while (p.read() & 8) {  // leave this frame's retrace before the next wait
        }
        EXPECT_EQ(p.frame(), static_cast<uint64_t>(frame - 1));
    }
    EXPECT_EQ(p.refreshes, 100);
}

TEST(RetraceWatch, AReadAfterTheRetraceIsAnsweredAtOnce) {
    pc::RetraceWatch watch;
    const nanoseconds inRetrace = raster::timeOfDot(dotOf(412, 10));
    EXPECT_EQ(watch.read(inRetrace).status & 8, 8);
    const nanoseconds after = raster::timeOfDot(dotOf(420, 0));
    const pc::RetraceWatch::Answer first = watch.read(after);
    EXPECT_EQ(first.at, after);  // the first loop of the wait ends without sleeping
    EXPECT_EQ(first.status, 0x01);
    const pc::RetraceWatch::Answer second = watch.read(after);
    EXPECT_GT(second.at, after);  // the second one sleeps until the status changes
}

}  // namespace
