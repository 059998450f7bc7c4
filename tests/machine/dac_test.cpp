// The DAC against the VGA's rules: 6 bits kept, three writes a register, the index moving on
// after blue and wrapping at 255, read and write indices apart, and the BIOS and the ports
// seeing the same registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fake.h"
#include "machine/bios.h"
#include "machine/ports.h"

namespace {

using pc::Rgb666;

// One port access: an OUT of `value`, or an IN that must read `value`.
struct Access {
    bool out;
    uint16_t port;
    uint8_t value;
};
// With out() and in() a case reads as a transcript of port traffic, in the order it is run.
constexpr Access out(uint16_t port, uint8_t value) {
    return {true, port, value};
}
constexpr Access in(uint16_t port, uint8_t value) {
    return {false, port, value};
}

struct Register {
    uint8_t index;
    Rgb666 colour;
};

// The name also becomes part of the test's name, so it must stay unique after its punctuation and
// spaces are replaced. An empty `after` means that the accesses alone check everything.
struct DacCase {
    std::string name;
    std::vector<Access> accesses;
    std::vector<Register> after;  // registers as they must be afterwards
};

// These two stay above kCases: objects in one file are initialised from top to bottom, and the
// table copies their values.
const Rgb666 kDefault7 = pc::defaultPalette()[7];
const Rgb666 kDefault20 = pc::defaultPalette()[20];

// Port 3C8h sets the write index, 3C7h the read index, and 3C9h carries red, green and blue in
// turn. In the first case FFh is kept as 63, 40h as 0 and 3Fh as 63. In the second, six writes
// from index 10 fill registers 10 and 11, and 3C8h then reads 12.
const DacCase kCases[] = {
    {"keeps the low 6 bits of each write",
     {out(0x3C8, 5), out(0x3C9, 0xFF), out(0x3C9, 0x40), out(0x3C9, 0x3F), out(0x3C7, 5),
      in(0x3C9, 63), in(0x3C9, 0), in(0x3C9, 63)},
     {{5, {63, 0, 63}}}},
    {"moves on to the next register after blue",
     {out(0x3C8, 10), out(0x3C9, 1), out(0x3C9, 2), out(0x3C9, 3), out(0x3C9, 4), out(0x3C9, 5),
      out(0x3C9, 6), in(0x3C8, 12)},
     {{10, {1, 2, 3}}, {11, {4, 5, 6}}}},
    {"wraps from 255 to 0 when writing",
     {out(0x3C8, 255), out(0x3C9, 9), out(0x3C9, 8), out(0x3C9, 7), out(0x3C9, 6), out(0x3C9, 5),
      out(0x3C9, 4), in(0x3C8, 1)},
     {{255, {9, 8, 7}}, {0, {6, 5, 4}}}},
    {"wraps from 255 to 0 when reading",
     {out(0x3C8, 255), out(0x3C9, 1), out(0x3C9, 2), out(0x3C9, 3), out(0x3C9, 4), out(0x3C9, 5),
      out(0x3C9, 6), out(0x3C7, 255), in(0x3C9, 1), in(0x3C9, 2), in(0x3C9, 3), in(0x3C9, 4),
      in(0x3C9, 5), in(0x3C9, 6)},
     {}},
    {"changes a register only when its blue arrives",
     {out(0x3C8, 7), out(0x3C9, 1), out(0x3C9, 2), out(0x3C7, 7), in(0x3C9, kDefault7.r),
      in(0x3C9, kDefault7.g), in(0x3C9, kDefault7.b)},
     {{7, kDefault7}}},
    {"starts again at red when the write index is set anew",
     {out(0x3C8, 7), out(0x3C9, 1), out(0x3C9, 2), out(0x3C8, 7), out(0x3C9, 10), out(0x3C9, 11),
      out(0x3C9, 12)},
     {{7, {10, 11, 12}}}},
    {"keeps the read and the write index apart",
     {out(0x3C7, 20), out(0x3C8, 30), in(0x3C9, kDefault20.r), out(0x3C9, 33),
      in(0x3C9, kDefault20.g), out(0x3C9, 34), in(0x3C9, kDefault20.b), out(0x3C9, 35),
      in(0x3C8, 31)},
     {{20, kDefault20}, {30, {33, 34, 35}}}},
    {"tells whether it was last set to read or to write",
     {out(0x3C7, 3), in(0x3C7, 0x03), out(0x3C8, 3), in(0x3C7, 0x00)},
     {}},
};

class DacThroughPorts : public testing::TestWithParam<DacCase> {};

TEST_P(DacThroughPorts, FollowsTheRules) {
    const DacCase& c = GetParam();
    test::FakeBoard board;
    // All accesses of a case run on one board, since each depends on the index and colour the
    // earlier ones left behind.
    for (size_t i = 0; i < c.accesses.size(); ++i) {
        const Access& a = c.accesses[i];
        if (a.out) {
            pc::writePort(board, a.port, a.value);
        } else {
            // The casts to int make a failure print numbers; a uint8_t would be printed as a
            // character.
            EXPECT_EQ(int{pc::readPort(board, a.port)}, int{a.value})
                << "access " << i << ": IN from port " << std::hex << a.port;
        }
    }
    // The registers are looked up in the DAC itself, so this check does not lean on the read index
    // under test.
    for (const Register& r : c.after)
        EXPECT_EQ(board.dac().get(r.index), r.colour) << "register " << int{r.index};
    // The streamed text is evaluated only when the check fails, and then there is a first line to
    // show.
    EXPECT_TRUE(board.lines.empty()) << board.lines.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, DacThroughPorts, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DacCase>& info) {
                             std::string name;
                             // Test names may not hold spaces or punctuation, so "wraps from 255
                             // to 0" becomes "wraps_from_255_to_0". The cast is needed because
                             // isalnum() is undefined for negative values.
                             for (const char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

pc::Registers videoCall(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    pc::Registers r;
    r.setWord(pc::Registers::kAx, ax);
    r.setWord(pc::Registers::kBx, bx);
    r.setWord(pc::Registers::kCx, cx);
    r.setWord(pc::Registers::kDx, dx);
    return r;
}

TEST(DacThroughTheBios, SetsWhatThePortsRead) {
    test::FakeBoard board;
    // AX=1010h: BX register, DH red, CH green, CL blue; 6 bits kept.
    pc::Registers r = videoCall(0x1010, 40, 0x02C3, 0xFF00);
    pc::callInterrupt(board, 0x10, r);
    EXPECT_EQ(r.word(pc::Registers::kCflag), 0);
    pc::writePort(board, 0x3C7, 40);
    // DH=FFh keeps its low bits as 63, CH=02h stays 2, and CL=C3h is 195, less 3 x 64, which
    // leaves 3.
    EXPECT_EQ(pc::readPort(board, 0x3C9), 63);
    EXPECT_EQ(pc::readPort(board, 0x3C9), 2);
    EXPECT_EQ(pc::readPort(board, 0x3C9), 3);
}

TEST(DacThroughTheBios, ReadsWhatThePortsSet) {
    test::FakeBoard board;
    pc::writePort(board, 0x3C8, 41);
    for (const uint8_t v : {11, 22, 33})
        pc::writePort(board, 0x3C9, v);
    // CX and DX go in as 0, so the three colours found there afterwards must have come from the
    // service.
    pc::Registers r = videoCall(0x1015, 41, 0, 0);
    pc::callInterrupt(board, 0x10, r);
    EXPECT_EQ(r.byte(pc::Registers::kDh), 11);
    EXPECT_EQ(r.byte(pc::Registers::kCh), 22);
    EXPECT_EQ(r.byte(pc::Registers::kCl), 33);
    EXPECT_EQ(r.word(pc::Registers::kBx), 41);  // the other registers are left as they were
}

TEST(DacThroughTheBios, LeavesThePortIndicesAlone) {
    test::FakeBoard board;
    pc::writePort(board, 0x3C8, 50);
    pc::writePort(board, 0x3C9, 1);
    // The BIOS call comes between the red and the green of register 50. The two writes after it
    // complete {1, 2, 3} only if the call moved neither the port's index nor its place within the
    // colour.
    pc::Registers r = videoCall(0x1010, 60, 0x0909, 0x0900);
    pc::callInterrupt(board, 0x10, r);
    pc::writePort(board, 0x3C9, 2);
    pc::writePort(board, 0x3C9, 3);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(board.dac().get(50), (Rgb666{1, 2, 3}));
    EXPECT_EQ(board.dac().get(60), (Rgb666{9, 9, 9}));
}

}  // namespace
