// Key codes as the BIOS gives them, the 15-key buffer, VGAFX_KEYS lists and scripts, getch()'s
// two halves, and the bytes terminals send for keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/terminal/terminal_keys.h"
#include "machine/bios_key.h"
#include "machine/conio_keys.h"
#include "machine/key_buffer.h"
#include "machine/key_script.h"

namespace {

using pc::BiosKey;

TEST(KeyCodes, NamedKeysHaveTheBiosCodes) {
    const struct {
        const char* name;
        // The scan code is the high byte and the ASCII code the low one: Enter is 1Ch and 0Dh.
        // Keys with no character have 0 below, as Up does with 4800h.
        uint16_t word;
    } named[] = {{"Enter", 0x1C0D},     {"Esc", 0x011B},  {"Space", 0x3920}, {"Tab", 0x0F09},
                 {"Backspace", 0x0E08}, {"Up", 0x4800},   {"Down", 0x5000},  {"Left", 0x4B00},
                 {"Right", 0x4D00},     {"Home", 0x4700}, {"End", 0x4F00},   {"PgUp", 0x4900},
                 {"PgDn", 0x5100},      {"Ins", 0x5200},  {"Del", 0x5300},   {"F1", 0x3B00},
                 {"F5", 0x3F00},        {"F10", 0x4400},  {"esc", 0x011B},   {"PGDN", 0x5100}};
    // The last two rows show that case does not matter in a name.
    for (const auto& n : named) {
        const auto key = pc::keyForName(n.name);
        ASSERT_TRUE(key) << n.name;
        EXPECT_EQ(key->word(), n.word) << n.name;
    }
    // Only F1 to F10 exist, and a name must match in full: the space in "Up " is not trimmed.
    for (const char* bad : {"F0", "F11", "F", "Escape", "", "Up "})
        EXPECT_FALSE(pc::keyForName(bad)) << bad;
}

// Shift changes the ASCII code but not the scan code: 'a' and 'A' are both 1Eh, '/' and '?' both
// 35h.
TEST(KeyCodes, CharactersHaveTheirAsciiAndScanCodes) {
    const struct {
        char c;
        uint16_t word;
    } typed[] = {{'a', 0x1E61}, {'A', 0x1E41}, {'z', 0x2C7A},  {'1', 0x0231},
                 {'!', 0x0221}, {'0', 0x0B30}, {' ', 0x3920},  {'~', 0x297E},
                 {'/', 0x352F}, {'?', 0x353F}, {'\\', 0x2B5C}, {'"', 0x2822}};
    for (const auto& t : typed) {
        const auto key = pc::keyForCharacter(t.c);
        ASSERT_TRUE(key) << t.c;
        EXPECT_EQ(key->word(), t.word) << t.c;
    }
    EXPECT_FALSE(pc::keyForCharacter('\n'));
    EXPECT_FALSE(pc::keyForCharacter('\x7f'));
    EXPECT_FALSE(pc::keyForCharacter(static_cast<char>(0xE9)));
}

// Every byte here gives a key, so the result needs no test for empty. Control bytes become Ctrl
// with a letter (01h has the scan code of A, 1Eh), except those with a key of their own, such as
// 08h, 09h, 0Dh and 1Bh. E9h has no scan code and keeps 0 there.
TEST(KeyCodes, BytesOfAStreamAreKeys) {
    const struct {
        uint8_t byte;
        uint16_t word;
    } bytes[] = {{'\r', 0x1C0D}, {'\n', 0x1C0D}, {0x7F, 0x0E08}, {0x08, 0x0E08},
                 {'\t', 0x0F09}, {0x1B, 0x011B}, {0x01, 0x1E01}, {0x03, 0x2E03},
                 {0x1A, 0x2C1A}, {'q', 0x1071},  {0x00, 0x0300}, {0xE9, 0x00E9}};
    for (const auto& b : bytes)
        EXPECT_EQ(pc::keyForByte(b.byte).word(), b.word) << int{b.byte};
    EXPECT_EQ(pc::controlKey('C')->word(), 0x2E03);
    // Alt keeps the letter's scan code, 2Dh for X, and sets the ASCII code to 0.
    EXPECT_EQ(pc::altKey('x')->word(), 0x2D00);
    EXPECT_FALSE(pc::controlKey('1'));
}

TEST(KeyBuffer, HoldsFifteenKeysInOrderAndDropsTheSixteenth) {
    pc::KeyBuffer buffer;
    for (int round = 0; round < 3; ++round) {  // the ring goes round several times
        for (uint8_t i = 0; i < 15; ++i)
            EXPECT_TRUE(buffer.push({i, static_cast<uint8_t>(round)}));
        // The refused key must not push out an older one: all fifteen are taken in order below.
        // Peeking does not remove a key either, as key 0 is still the first one taken.
        EXPECT_FALSE(buffer.push({99, 99}));
        EXPECT_EQ(buffer.peek(), (BiosKey{0, static_cast<uint8_t>(round)}));
        for (uint8_t i = 0; i < 15; ++i)
            EXPECT_EQ(buffer.take(), (BiosKey{i, static_cast<uint8_t>(round)}));
        EXPECT_FALSE(buffer.take());
        EXPECT_TRUE(buffer.push({7, 7}));  // start the next round one place further on
        buffer.take();
    }
}

TEST(KeyList, ParsesNamesAndCharactersAndSetsAsideTheRest) {
    // Runs of spaces count as one separator. "Up\xE9" is set aside whole, not read as Up with a
    // stray byte after it, and parsing goes on to the next word.
    const pc::ParsedKeys parsed = pc::parseKeyList("  a Enter Bogus  F10 x ! Up\xE9 Right");
    const std::vector<BiosKey> expected = {*pc::keyForCharacter('a'), pc::keys::kEnter,
                                           pc::keys::function(10),    *pc::keyForCharacter('x'),
                                           *pc::keyForCharacter('!'), pc::keys::kRight};
    EXPECT_EQ(parsed.keys, expected);
    EXPECT_EQ(parsed.unknown, (std::vector<std::string>{"Bogus", "Up\xE9"}));
    EXPECT_TRUE(pc::parseKeyList("").keys.empty());
}

TEST(KeyScript, TypesFromItsPollAsFastAsTheBufferTakes) {
    std::vector<BiosKey> twenty;
    // Twenty keys are five more than the buffer holds, so the script has to keep the rest for
    // later polls.
    for (uint8_t i = 0; i < 20; ++i)
        twenty.push_back({i, 'k'});
    pc::KeyScript script(twenty, 5);
    pc::KeyBuffer buffer;
    script.type(4, buffer);
    EXPECT_TRUE(buffer.empty());
    EXPECT_FALSE(script.usedUp());
    script.type(5, buffer);
    EXPECT_EQ(buffer.size(), 15);
    // Each take frees one place and the next poll fills it: taking keys 0 to 4 lets in 15 to 19,
    // and after that the script has nothing left to type.
    for (uint8_t i = 0; i < 20; ++i) {
        EXPECT_EQ(buffer.take(), (BiosKey{i, 'k'}));
        script.type(6 + i, buffer);
    }
    EXPECT_TRUE(script.usedUp());
    EXPECT_TRUE(buffer.empty());
}

// An empty list with a poll number still types one key, while a script built with no arguments is
// not active at all.
TEST(KeyScript, KeyAfterAloneTypesEsc) {
    pc::KeyScript script({}, 3);
    pc::KeyBuffer buffer;
    script.type(3, buffer);
    EXPECT_EQ(buffer.take(), pc::keys::kEsc);
    EXPECT_TRUE(script.usedUp());
    EXPECT_FALSE(pc::KeyScript().active());
}

TEST(Getch, KeysWithoutAsciiComeAsZeroThenTheScanCode) {
    pc::GetchHalves halves;
    EXPECT_EQ(halves.first(*pc::keyForCharacter('a')), 'a');
    EXPECT_FALSE(halves.holding());
    EXPECT_EQ(halves.first(pc::keys::kUp), 0);
    EXPECT_TRUE(halves.holding());
    // The second half is the scan code in decimal: 48h is 72 for Up, and 3Bh is 59 for F1. Taking
    // it also ends the holding.
    EXPECT_EQ(halves.takeHeld(), 72);
    EXPECT_FALSE(halves.holding());
    EXPECT_EQ(halves.first(pc::keys::function(1)), 0);
    EXPECT_EQ(halves.takeHeld(), 59);
}

// The decoder is new for each call, so no half-read sequence carries over. Without `flush`, bytes
// that might still begin a sequence stay inside it and are missing from the result.
std::vector<BiosKey> decode(const std::string& bytes, bool flush) {
    pc::TerminalKeys terminal;
    std::vector<BiosKey> out;
    for (const char c : bytes)
        terminal.feed(static_cast<uint8_t>(c), out);
    if (flush) terminal.flush(out);
    return out;
}

TEST(TerminalKeys, SequencesOfEachFormAreTheirKeys) {
    using namespace pc::keys;
    // Modifier parameters are dropped, so Ctrl+Right (1;5C) is plain Right. An unknown sequence
    // such as 99~ is swallowed whole, and the letters on either side survive. When adding a case,
    // mind that \x1b takes in any hex digits that follow it, so Alt with a letter from a to f
    // needs the string split in two.
    const struct {
        const char* bytes;
        std::vector<BiosKey> keys;
    } cases[] = {
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {kUp, kDown, kRight, kLeft}},
        {"\x1bOA\x1bOD", {kUp, kLeft}},
        {"\x1b[H\x1b[F\x1bOH\x1bOF", {kHome, kEnd, kHome, kEnd}},
        {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {kHome, kEnd, kHome, kEnd}},
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {kIns, kDel, kPgUp, kPgDn}},
        {"\x1bOP\x1bOQ\x1bOR\x1bOS", {function(1), function(2), function(3), function(4)}},
        {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~", {function(1), function(5), function(6), function(10)}},
        {"\x1b[[A\x1b[[E", {function(1), function(5)}},
        {"\x1b[1;5C\x1b[3;2~\x1b[1;2P", {kRight, kDel, function(1)}},
        {"\r\x7f\t\x03", {kEnter, kBackspace, kTab, *pc::controlKey('c')}},
        {"\x1bx", {*pc::altKey('x')}},
        {"\x1b\x1b[A", {kEsc, kUp}},
        {"\x1b[?1;2c\x1b[12;40R\x1b[I\x1b[>1;10;0c", {}},  // replies and focus reports
        {"a\x1b[99~b", {*pc::keyForCharacter('a'), *pc::keyForCharacter('b')}},
    };
    // Nothing is flushed here, so each sequence must give its key on its last byte.
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.bytes, false), c.keys) << testing::PrintToString(std::string(c.bytes));
}

TEST(TerminalKeys, ALoneEscIsEscOnceNoMoreBytesCome) {
    EXPECT_TRUE(decode("\x1b", false).empty());
    // Esc also begins the longer sequences, so it is held until the flush says that nothing
    // follows. A cut-off sequence is then given as the keys of its bytes, here Esc and '['.
    EXPECT_EQ(decode("\x1b", true), std::vector<BiosKey>{pc::keys::kEsc});
    EXPECT_EQ(decode("\x1b[", true),
              (std::vector<BiosKey>{pc::keys::kEsc, *pc::keyForCharacter('[')}));
}

}  // namespace
