// The BIOS services and the ports other than the DAC: video mode and pixels, the keyboard's zero
// flag, the timer at midnight, the registers' word and byte views, and what is not provided.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "board_fake.h"
#include "machine/bios.h"
#include "machine/ports.h"
#include "machine/timer.h"

namespace {

using R = pc::Registers;

// AH picks the service and AL is its argument, so one 16-bit value fills both: 0x0C2A is AH=0Ch
// with AL=2Ah.
R withAx(uint16_t ax) {
    R r;
    r.setWord(R::kAx, ax);
    return r;
}

TEST(Registers, ByteViewsAreTheLowAndHighHalvesOfTheWords) {
    R r;
    // Each byte write must leave the other half of its word alone: AH=00h and then AL=13h make
    // AX=0013h.
    r.setByte(R::kAh, 0x00);
    r.setByte(R::kAl, 0x13);
    EXPECT_EQ(r.word(R::kAx), 0x0013);
    r.setWord(R::kCx, 0xBEEF);
    EXPECT_EQ(r.byte(R::kCh), 0xBE);
    EXPECT_EQ(r.byte(R::kCl), 0xEF);
    r.setByte(R::kDh, 0x12);
    r.setByte(R::kDl, 0x34);
    EXPECT_EQ(r.word(R::kDx), 0x1234);
    // Out to the 16 bytes of union REGS: AX first, low byte first.
    uint8_t bytes[16];
    // CX is the third word, so its low byte EFh lands at index 4 and its high byte BEh at index 5;
    // reading the array back with from() must give the same word.
    r.to(bytes);
    EXPECT_EQ(bytes[0], 0x13);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[4], 0xEF);
    EXPECT_EQ(bytes[5], 0xBE);
    EXPECT_EQ(R::from(bytes).word(R::kCx), 0xBEEF);
}

TEST(VideoBios, SetsAndTellsTheMode) {
    test::FakeBoard board;
    // The fake starts in mode 13h, so the 03h told back further down can only come from the set
    // call.
    R set = withAx(0x0003);
    pc::callInterrupt(board, 0x10, set);
    EXPECT_EQ(board.modesSet, std::vector<uint8_t>{0x03});
    R ask = withAx(0x0F00);
    pc::callInterrupt(board, 0x10, ask);
    EXPECT_EQ(ask.word(R::kAx), 0x5003);  // 80 columns, mode 03h
    // The mode is changed behind the BIOS's back: the service has to ask the board each time and
    // not keep a copy of the mode it last set.
    board.mode = 0x13;
    ask = withAx(0x0F00);
    pc::callInterrupt(board, 0x10, ask);
    EXPECT_EQ(ask.word(R::kAx), 0x2813);  // 40 columns, mode 13h
    EXPECT_EQ(ask.word(R::kCflag), 0);
}

TEST(VideoBios, WritesAndReadsPixelsOnTheScreenOnly) {
    test::FakeBoard board;
    struct Pixel {
        uint16_t column, row;
        bool onScreen;
    };
    // Column and row need checks of their own, since a bad pair can still give an offset on the
    // screen: (320, 0) is offset 320, the first pixel of row 1, and (FFFFh, 5) is 67135, which cut
    // to 16 bits is 1599, the last pixel of row 4.
    const Pixel pixels[] = {{0, 0, true},       {319, 0, true},    {0, 199, true},
                            {319, 199, true},   {320, 0, false},   {0, 200, false},
                            {0xFFFF, 5, false}, {5, 0xFFFF, false}};
    for (const Pixel& p : pixels) {
        R r = withAx(0x0C2A);
        r.setWord(R::kCx, p.column);
        r.setWord(R::kDx, p.row);
        pc::callInterrupt(board, 0x10, r);
        // AL goes in as 0, so the 0 expected off the screen holds whether the service writes it or
        // leaves AL as it was.
        R read = withAx(0x0D00);
        read.setWord(R::kCx, p.column);
        read.setWord(R::kDx, p.row);
        pc::callInterrupt(board, 0x10, read);
        EXPECT_EQ(read.byte(R::kAl), p.onScreen ? 0x2A : 0) << p.column << ", " << p.row;
        if (p.onScreen) {
            EXPECT_EQ(board.screen[p.row * 320 + p.column], 0x2A) << p.column << ", " << p.row;
        }
    }
    // Only the four corners were written.
    int written = 0;
    // The screen starts as zeros, so a nonzero byte is a written one. The count catches an
    // off-screen write that landed at some other offset, which the checks by coordinate would
    // miss.
    for (const uint8_t b : board.screen)
        written += b != 0;
    EXPECT_EQ(written, 4);
}

TEST(KeyboardBios, ReportsAWaitingKeyInTheZeroFlagAndLeavesIt) {
    test::FakeBoard board;
    R r = withAx(0x0100);
    // Bit 1 goes in set, to show that the service changes the zero flag within the word and does
    // not write the whole word anew.
    r.setWord(R::kFlags, 0x0002);
    pc::callInterrupt(board, 0x16, r);
    EXPECT_NE(r.word(R::kFlags) & R::kZeroFlag, 0) << "no key: ZF set";
    EXPECT_EQ(r.word(R::kFlags) & 0x0002, 0x0002) << "other flags kept";

    board.keys.push_back(pc::keys::kUp);
    r = withAx(0x0100);
    // The zero flag goes in set, so the service has to clear it; leaving the flags alone would
    // fail here.
    r.setWord(R::kFlags, R::kZeroFlag);
    pc::callInterrupt(board, 0x16, r);
    EXPECT_EQ(r.word(R::kFlags) & R::kZeroFlag, 0) << "a key: ZF clear";
    EXPECT_EQ(r.word(R::kAx), 0x4800);
    EXPECT_EQ(board.keys.size(), 1u);

    // AH=00h takes the key that AH=01h only looked at: the same code comes back, and this time the
    // queue is empty afterwards.
    r = withAx(0x0000);
    pc::callInterrupt(board, 0x16, r);
    EXPECT_EQ(r.word(R::kAx), 0x4800);
    EXPECT_TRUE(board.keys.empty());
}

TEST(TimerBios, CountsTicksSinceMidnightAndTellsOfEachMidnightOnce) {
    test::FakeBoard board;
    // The count is split over two registers, high word in CX and low word in DX: 12345h gives
    // 0001h and 2345h.
    board.ticks = 0x12345;
    R r = withAx(0x0000);
    pc::callInterrupt(board, 0x1A, r);
    EXPECT_EQ(r.word(R::kCx), 0x0001);
    EXPECT_EQ(r.word(R::kDx), 0x2345);
    EXPECT_EQ(r.byte(R::kAl), 0);

    // One full day is taken off the count, which leaves 7, and AL=1 tells that midnight has
    // passed.
    board.ticks = pc::timer::kTicksPerDay + 7;
    r = withAx(0x0000);
    pc::callInterrupt(board, 0x1A, r);
    EXPECT_EQ(r.word(R::kCx), 0);
    EXPECT_EQ(r.word(R::kDx), 7);
    EXPECT_EQ(r.byte(R::kAl), 1);
    // The ticks have not moved since the last call, so AL=0 shows that a midnight already told is
    // remembered from one call to the next.
    r = withAx(0x0000);
    pc::callInterrupt(board, 0x1A, r);
    EXPECT_EQ(r.byte(R::kAl), 0);
}

TEST(TimerTicks, RunAtTheTimersRate) {
    using std::chrono::seconds;
    // The rate is 1193182 / 65536 = 18.2065 ticks a second, and part ticks are dropped: one second
    // gives 18.
    EXPECT_EQ(pc::timer::ticksIn(seconds(1)), 18u);
    EXPECT_EQ(pc::timer::ticksIn(seconds(10)), 182u);  // 182.065
    // 86400 x 1193182 / 65536 = 1573042.4: the BIOS's day of 1800B0h ticks is two shorter.
    EXPECT_EQ(pc::timer::ticksIn(std::chrono::hours(24)), 1573042u);
    // A negative time counts as no ticks; as an unsigned number it would otherwise wrap to a huge
    // count.
    EXPECT_EQ(pc::timer::ticksIn(std::chrono::nanoseconds(-5)), 0u);
}

// Services and ports this PC does not have: the carry set, registers left, one line each.
TEST(NotProvided, InterruptsSetTheCarryLeaveTheRegistersAndAreReportedOnce) {
    test::FakeBoard board;
    struct Call {
        int number;
        uint16_t ax;
        const char* line;
    };
    // The table mixes interrupts with no services at all and unknown services of known interrupts.
    // For INT 10h with AH=00h or 10h the line names the whole of AX, because there AL tells which
    // mode or subfunction was asked for; the other lines name AH alone.
    const Call calls[] = {{0x21, 0x0900, "INT 21h AH=09h is not provided here"},
                          {0x10, 0x0007, "INT 10h AX=0007h is not provided here"},
                          {0x10, 0x1012, "INT 10h AX=1012h is not provided here"},
                          {0x10, 0x4F02, "INT 10h AH=4Fh is not provided here"},
                          {0x16, 0x0200, "INT 16h AH=02h is not provided here"},
                          {0x1A, 0x0200, "INT 1Ah AH=02h is not provided here"},
                          {0x33, 0x0000, "INT 33h AH=00h is not provided here"}};
    for (const Call& c : calls) {
        // Both rounds must fail in the same way, but only the first may add a line: 14 calls leave
        // 7 lines.
        for (int twice = 0; twice < 2; ++twice) {
            R r = withAx(c.ax);
            // Three different values, so that a changed register and two swapped ones both show.
            r.setWord(R::kBx, 0x1111);
            r.setWord(R::kCx, 0x2222);
            r.setWord(R::kDx, 0x3333);
            pc::callInterrupt(board, c.number, r);
            // The carry is kept in two places, the separate kCflag word and a bit of kFlags, and a
            // failed call must set both.
            EXPECT_EQ(r.word(R::kCflag), 1) << c.line;
            EXPECT_EQ(r.word(R::kFlags) & R::kCarryFlag, R::kCarryFlag) << c.line;
            EXPECT_EQ(r.word(R::kAx), c.ax) << c.line;
            EXPECT_EQ(r.word(R::kBx), 0x1111) << c.line;
            EXPECT_EQ(r.word(R::kCx), 0x2222) << c.line;
            EXPECT_EQ(r.word(R::kDx), 0x3333) << c.line;
        }
    }
    // This has to stop the test on a mismatch, as the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(board.lines.size(), std::size(calls));
    for (size_t i = 0; i < std::size(calls); ++i)
        EXPECT_EQ(board.lines[i], calls[i].line);
    // The request for mode 07h must be turned down before it reaches the board.
    EXPECT_TRUE(board.modesSet.empty());
}

TEST(NotProvided, PortsReadFFhIgnoreWritesAndAreReportedOnce) {
    test::FakeBoard board;
    EXPECT_EQ(pc::readPort(board, 0x60), 0xFF);
    EXPECT_EQ(pc::readPort(board, 0x60), 0xFF);
    pc::writePort(board, 0x3C4, 0x02);
    pc::writePort(board, 0x3C4, 0x02);
    pc::writePort(board, 0x3C6, 0xFF);  // the mask programs set: as it is, nothing to say
    EXPECT_EQ(pc::readPort(board, 0x3C6), 0xFF);
    pc::writePort(board, 0x3C6, 0x0F);
    const std::vector<std::string> expected = {
        "IN from port 60h (it reads FFh) is not provided here",
        "OUT to port 3C4h is not provided here",
        "a pixel mask other than FFh (port 3C6h) is not provided here"};
    EXPECT_EQ(board.lines, expected);
    // The fake loads the default palette when it is built, so equality here means that none of
    // these accesses touched a colour.
    EXPECT_EQ(board.dac().registers(), pc::defaultPalette());
}

TEST(Ports, StatusReadsComeFromTheRaster) {
    test::FakeBoard board;
    board.status = 0x09;
    EXPECT_EQ(pc::readPort(board, 0x3DA), 0x09);
}

}  // namespace
