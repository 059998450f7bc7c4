// The classic facilities as a program meets them on the host PC without a display: key codes
// typed by VGAFX_KEYS and read from standard input, getch() and INT 16h, the DAC through the
// ports and the BIOS into every screen file, what is not provided, and waits for a key that can
// never come.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kit/files.h"
#include "kit/gif_movie.h"
#include "kit/png.h"
#include "kit/run.h"
#include "kit/temp_folder.h"

namespace {

// Runs the probe program once without a display. Every call is a new process, so keys left over
// from one run never reach the next. VGAFX_DISPLAY goes in after the caller's variables.
kit::Result probe(std::vector<std::string> args, kit::Env env = {}) {
    kit::Options options;
    options.args = std::move(args);
    options.env = std::move(env);
    options.env.emplace_back("VGAFX_DISPLAY", "none");
    options.timeoutSeconds = 30;
    return kit::run(PROBE_PATH, options);
}

// One row of the key table. Names in keys, and codes in getch and bios, are parted by exactly one
// space, because the test counts spaces to know how many to ask for.
struct KeyCase {
    const char* keys;
    const char* getch;  // the codes getch() gives, one for each key and two for extended keys
    // The high byte is the scan code and the low byte the character: 1E61 is scan code 1Eh with
    // 61h = 97, an "a". Extended keys have 00 as the low byte, and getch() then gives 0 followed
    // by the scan code: 4800 for Up becomes 0 72.
    const char* bios;   // AX of INT 16h AH=00h for each key
};

TEST(ClassicKeys, ScriptedKeysGiveTheBiosCodes) {
    const KeyCase cases[] = {
        {"a A z 1 !", "97 65 122 49 33", "1E61 1E41 2C7A 0231 0221"},
        {"Enter Esc Space Tab Backspace", "13 27 32 9 8", "1C0D 011B 3920 0F09 0E08"},
        {"Up Down Left Right", "0 72 0 80 0 75 0 77", "4800 5000 4B00 4D00"},
        {"Home End PgUp PgDn Ins Del", "0 71 0 79 0 73 0 81 0 82 0 83",
         "4700 4F00 4900 5100 5200 5300"},
        {"F1 F2 F9 F10", "0 59 0 60 0 67 0 68", "3B00 3C00 4300 4400"},
    };
    for (const KeyCase& c : cases) {
        const std::string keys = c.keys;
        const std::string getchCodes = c.getch;
        // Spaces plus one is the number of getch() calls. "Up Down Left Right" needs 8 calls but
        // only 4 BIOS reads, so the two counts are taken separately. A count too high would make
        // the probe wait for a key that cannot come, and exit with 1.
        const int codes =
            static_cast<int>(std::count(getchCodes.begin(), getchCodes.end(), ' ')) + 1;
        const int keyCount = static_cast<int>(std::count(keys.begin(), keys.end(), ' ')) + 1;
        kit::Result r = probe({"getch", std::to_string(codes)}, {{"VGAFX_KEYS", keys}});
        EXPECT_EQ(r.status(), 0) << keys << "\n" << r.err;
        EXPECT_EQ(r.out, getchCodes + "\n") << keys;
        r = probe({"bios", std::to_string(keyCount)}, {{"VGAFX_KEYS", keys}});
        EXPECT_EQ(r.status(), 0) << keys << "\n" << r.err;
        EXPECT_EQ(r.out, std::string(c.bios) + "\n") << keys;
        EXPECT_EQ(r.err, "") << keys;
    }
}

TEST(ClassicKeys, StandardInputBytesAreKeys) {
    kit::TempFolder folder;
    const auto input = folder.path() / "typed";
    {
        // The stream lives in its own block so that it is flushed and closed before the probe
        // opens the file.
        std::ofstream out(input, std::ios::binary);
        // Eight bytes for eight calls. Three of them change on the way: the newline arrives as 13
        // like Enter, 7Fh as 8 like Backspace, while Esc, Tab, 3 and the letters pass as they are.
        out << "ab\n\x1b\x7f\t\x03Z";
    }
    kit::Options options;
    options.args = {"getch", "8"};
    options.env = {{"VGAFX_DISPLAY", "none"}};
    options.input = kit::Input::kFile;
    options.inputPath = input;
    const kit::Result r = kit::run(PROBE_PATH, options);
    EXPECT_EQ(r.status(), 0) << r.err;
    EXPECT_EQ(r.out, "97 98 13 27 8 9 3 90\n");
}

TEST(ClassicKeys, ThePeekLeavesTheKeyAndATakenKeyIsGone) {
    kit::Result r = probe({"peek"}, {{"VGAFX_KEYS", "Up"}});
    // The peek sees 4800, kbhit() still answers 1, and getch() gives 0, the first of the two codes
    // for Up.
    EXPECT_EQ(r.out, "4800 1 0\n") << r.err;
    // With the key held back until poll 40, the peek and the single kbhit() both find nothing;
    // getch() then waits until "q" (113) is typed.
    r = probe({"peek"}, {{"VGAFX_KEYS", "q"}, {"VGAFX_KEY_AFTER", "40"}});
    EXPECT_EQ(r.out, "none 0 113\n") << r.err;

    // A second "press a key" waits for a second key: through a pipe that stays open, kbhit()
    // is 0 once the one key written has been taken.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
    kit::Options options;
    options.args = {"kbhit"};
    options.env = {{"VGAFX_DISPLAY", "none"}};
    options.input = kit::Input::kDescriptor;
    options.inputFd = pipeFds[0];
    const kit::Result piped = kit::run(PROBE_PATH, options);
    // Both ends stay open until the run is over. Closing the write end sooner would give the probe
    // an end of input instead of a pipe that is merely idle.
    close(pipeFds[0]);
    close(pipeFds[1]);
    EXPECT_EQ(piped.out, "120 0\n") << piped.err;
}

TEST(ClassicKeys, KeyAfterTypesTheKeysAtThatPoll) {
    kit::Result r = probe({"getch", "1"}, {{"VGAFX_KEY_AFTER", "5"}});
    EXPECT_EQ(r.out, "27\n") << "VGAFX_KEY_AFTER alone types Esc; " << r.err;
    // Three calls for two keys: Left gives 0 and 75, then x gives 120.
    r = probe({"getch", "3"}, {{"VGAFX_KEY_AFTER", "5"}, {"VGAFX_KEYS", "Left x"}});
    EXPECT_EQ(r.out, "0 75 120\n") << r.err;
}

TEST(ClassicKeys, ABadKeyNameGetsOneLineAndTheOthersAreTyped) {
    const kit::Result r = probe({"getch", "2"}, {{"VGAFX_KEYS", "a Bogus b"}});
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(r.out, "97 98\n");
    EXPECT_EQ(r.err, "vgafx: VGAFX_KEYS has \"Bogus\", which names no key; typing the others\n");
}

TEST(ClassicKeys, AWaitForAKeyThatCannotComeEndsWithOneLine) {
    const struct {
        kit::Env env;
        const char* why;
    } cases[] = {
        {{}, "standard input is at its end"},
        {{{"VGAFX_KEYS", "a"}}, "the VGAFX_KEYS keys are used up"},
        {{{"VGAFX_KEY_AFTER", "3"}}, "the key VGAFX_KEY_AFTER types has been taken"},
    };
    // Waiting in getch(), and waiting in a loop that polls INT 16h AH=01h before it takes.
    for (const char* wait : {"getch", "peekwait"}) {
        for (const auto& c : cases) {
            // Two keys are asked for, so where one is supplied the first wait succeeds and the
            // second cannot. Standard output stays empty even then, because the probe prints its
            // line only after the last key.
            const kit::Result r = probe({wait, "2"}, c.env);
            EXPECT_FALSE(r.hung) << wait << ": " << c.why;
            EXPECT_EQ(r.status(), 1) << wait << ": " << c.why;
            EXPECT_EQ(r.out, "") << wait << ": " << c.why;
            EXPECT_EQ(r.err, std::string("vgafx: the program waits for a key and none can come (") +
                                 c.why + "); ending it with status 1\n")
                << wait;
        }
    }
}

TEST(ClassicPalette, EveryScreenFileCarriesTheDacOfThatMoment) {
    kit::TempFolder folder;
    const auto dump = folder.path() / "screen.bin";
    const auto palette = folder.path() / "palette.bin";
    const auto png = folder.path() / "screen.png";
    const auto gif = folder.path() / "screen.gif";
    const kit::Result r = probe({"palette"}, {{"VGAFX_DUMP", dump.string()},
                                              {"VGAFX_PALETTE_DUMP", palette.string()},
                                              {"VGAFX_SCREENSHOT", png.string()},
                                              {"VGAFX_RECORD", gif.string()}});
    ASSERT_EQ(r.status(), 0) << r.err;
    EXPECT_EQ(r.out, "63 0 0\n") << "register 255 as the BIOS set it, read through the ports";

    // The ramp the ports loaded (red and green i / 4, blue 63 - i / 4), and register 255 the BIOS
    // set afterwards.
    std::vector<uint8_t> expected;
    for (int i = 0; i < 256; ++i) {
        const auto q = static_cast<uint8_t>(i / 4);
        const bool last = i == 255;
        // Register 100 is 25 25 38 from the ramp. Register 255 would be 63 63 0, so the BIOS value
        // 63 0 0 differs from it in green alone.
        expected.insert(expected.end(), {last ? uint8_t{63} : q, last ? uint8_t{0} : q,
                                         last ? uint8_t{0} : static_cast<uint8_t>(63 - q)});
    }
    EXPECT_EQ(kit::readBytes(palette), expected);
    const std::vector<uint8_t> pixels = kit::readBytes(dump);
    ASSERT_EQ(pixels.size(), 64000u);
    // The probe draws column x in colour x * 256 / 320, so the last column of the top row is 319 *
    // 256 / 320 = 255, the register changed last.
    EXPECT_EQ(pixels[319], 255);

    // Widens 6 bits to 8 by repeating the top two bits at the bottom, so that 63 becomes 252 + 3 =
    // 255 and 25 becomes 100 + 1 = 101.
    const auto widen = [](uint8_t v) { return static_cast<uint8_t>(v << 2 | v >> 4); };
    const kit::PngImage image = kit::readPng(png);
    ASSERT_EQ(image.palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(image.palette[i].red, widen(expected[3 * i])) << i;
        EXPECT_EQ(image.palette[i].green, widen(expected[3 * i + 1])) << i;
        EXPECT_EQ(image.palette[i].blue, widen(expected[3 * i + 2])) << i;
    }

    std::string error;
    const auto movie = testing_gif::readMovie(gif.string(), &error);
    ASSERT_TRUE(movie) << error;
    ASSERT_FALSE(movie->images.empty());
    const testing_gif::Image& last = movie->images.back();
    // The last image has to show the register as changed after the three retraces: red, where the
    // ramp alone would give yellow.
    EXPECT_EQ(last.colors[319], (testing_gif::Rgb{255, 0, 0}));
    EXPECT_EQ(last.colors[0], (testing_gif::Rgb{0, 0, 255}));
}

TEST(ClassicFaults, UnknownPortsAndServicesAnswerAsAnEmptyBusAndAreNamedOnce) {
    const kit::Result r = probe({"unknown"});
    EXPECT_EQ(r.status(), 0);
    // In order: the port read gives FFh, the OUT of 102h returns its low byte 2, the carry flag is
    // set, and AX is still 0900h = 2304. The second round must answer the same, though standard
    // error names each only once.
    EXPECT_EQ(r.out, "255 2 1 2304;255 2 1 2304;\n");
    EXPECT_EQ(r.err,
              "vgafx: INT 21h AH=09h is not provided here\n"
              "vgafx: IN from port 60h (it reads FFh) is not provided here\n"
              "vgafx: OUT to port 3C4h is not provided here\n");
}

}  // namespace
