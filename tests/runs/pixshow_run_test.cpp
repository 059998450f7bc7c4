// The built demo, run as a user runs it on the headless PC: the screens of its first passes,
// the keyboard settings, the banner, the exit status and the handling of bad settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/banner.h"
#include "kit/files.h"
#include "kit/run.h"
#include "kit/temp_folder.h"
#include "listed_passes.h"
#include "models/screen.h"

namespace {

namespace fs = std::filesystem;

const std::string kPixshow = PIXSHOW_PATH;

class PixshowRun : public ::testing::Test {
  protected:
    static bool has(const kit::Env& settings, const std::string& name) {
        for (const auto& setting : settings) {
            if (setting.first == name) return true;
        }
        return false;
    }

    // Runs the demo with `settings`, headless and with VGAFX_DUMP unless they say otherwise, and
    // returns the run; the screen it left is in `screen`.
    kit::Result runDemo(kit::Env settings, const std::string& input = "/dev/null",
                        std::vector<std::string> args = {}) {
        if (!has(settings, "VGAFX_DISPLAY")) settings.push_back({"VGAFX_DISPLAY", "none"});
        if (!has(settings, "VGAFX_DUMP")) {
            settings.push_back({"VGAFX_DUMP", (dir / "screen.bin").string()});
        }
        kit::Options options;
        options.env = std::move(settings);
        options.input = kit::Input::kFile;
        options.inputPath = input;
        options.args = std::move(args);
        const kit::Result result = kit::run(kPixshow, options);
        screen = kit::readBytes(dir / "screen.bin");
        fs::remove(dir / "screen.bin");
        return result;
    }

    // The demo ran cleanly: exit status 0, the banner alone on standard output, nothing on error.
    static void expectCleanRun(const kit::Result& r) {
        EXPECT_EQ(r.status(), 0);
        EXPECT_EQ(r.out, kit::banner());
        EXPECT_EQ(r.err, "");
    }

    void expectScreen(const model::Screen& expected) const {
        const std::string diff = model::differences(screen, expected.px);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    static model::Screen afterPasses(std::initializer_list<shapes::Pass> passes) {
        model::Screen s;
        for (const shapes::Pass& p : passes) {
            paintPass(s, p);
        }
        return s;
    }

    uint8_t at(int x, int y) const { return screen.at(static_cast<size_t>(y * 320 + x)); }

    kit::TempFolder folder{"demo run"};
    const fs::path dir = folder.path();
    std::vector<uint8_t> screen;
};

TEST_F(PixshowRun, KeyAfterOneDrawsExactlyTheFirstPass) {
    expectCleanRun(runDemo({{"VGAFX_KEY_AFTER", "1"}}));
    ASSERT_EQ(screen.size(), 64000u);
    // A few pixels of each shape by hand; none of the later shapes of the pass covers them.
    EXPECT_EQ(at(107, 0), 2) << "the pixel";
    EXPECT_EQ(at(62, 107), 8) << "the line's start";
    EXPECT_EQ(at(69, 71), 8) << "the line's end";
    EXPECT_EQ(at(142, 7), 179) << "the circle's top";
    EXPECT_EQ(at(142, 101), 179) << "the circle's bottom";
    EXPECT_EQ(at(189, 54), 179) << "the circle's right";
    EXPECT_EQ(at(142, 54), 0) << "the circle's centre";
    EXPECT_EQ(at(52, 8), 27) << "the outline's top left";
    EXPECT_EQ(at(80, 42), 27) << "the outline's bottom right";
    EXPECT_EQ(at(66, 25), 0) << "inside the outline";
    for (int y = 165; y <= 198; ++y) {
        for (int x = 307; x <= 319; ++x)
            ASSERT_EQ(at(x, y), 208) << "bar at (" << x << ", " << y << ")";
    }
    EXPECT_EQ(at(306, 180), 0) << "left of the bar";
    EXPECT_EQ(at(310, 199), 0) << "below the bar";
    EXPECT_EQ(at(310, 164), 0) << "above the bar";
    // And the whole screen: those five shapes and nothing else.
    expectScreen(afterPasses({kFirstPass}));
}

TEST_F(PixshowRun, KeyAfterTwoAddsTheSecondPass) {
    expectCleanRun(runDemo({{"VGAFX_KEY_AFTER", "2"}}));
    ASSERT_EQ(screen.size(), 64000u);
    EXPECT_EQ(at(304, 85), 56) << "the pixel";
    EXPECT_EQ(at(193, 90), 214) << "the line's start";
    EXPECT_EQ(at(259, 184), 214) << "the line's end";
    EXPECT_EQ(at(230, 80), 169) << "the circle's top";
    EXPECT_EQ(at(151, 134), 29) << "the outline's top left";
    EXPECT_EQ(at(157, 154), 29) << "the outline's bottom right";
    for (int y = 173; y <= 199; ++y) {
        for (int x = 84; x <= 100; ++x)
            ASSERT_EQ(at(x, y), 125) << "bar at (" << x << ", " << y << ")";
    }
    EXPECT_EQ(at(101, 180), 0) << "right of the bar";
    expectScreen(afterPasses({kFirstPass, kSecondPass}));
}

TEST_F(PixshowRun, TwoRunsLeaveIdenticalScreens) {
    expectCleanRun(runDemo({{"VGAFX_KEY_AFTER", "500"}}));
    const std::vector<uint8_t> first = screen;
    expectCleanRun(runDemo({{"VGAFX_KEY_AFTER", "500"}}));
    ASSERT_EQ(first.size(), 64000u);
    EXPECT_TRUE(first == screen) << model::differences(screen, first);
    // A different number of passes leaves a different screen, so the comparison means something.
    expectCleanRun(runDemo({{"VGAFX_KEY_AFTER", "501"}}));
    EXPECT_FALSE(first == screen);
}

// Standard input at its end counts as a key waiting from the first poll on: one pass, then out.
TEST_F(PixshowRun, InputAtItsEndEndsTheRunAfterOnePass) {
    expectCleanRun(runDemo({}, "/dev/null"));
    expectScreen(afterPasses({kFirstPass}));
}

// Input with data waiting counts as a key too, and is left unread.
TEST_F(PixshowRun, InputWithDataEndsTheRunAfterOnePassWithoutBeingRead) {
    const fs::path keys = dir / "keys.txt";
    {
        std::FILE* f = std::fopen(keys.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("q\n", f);
        std::fclose(f);
    }
    const int fd = open(keys.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    kit::Options options;
    options.env = {{"VGAFX_DISPLAY", "none"}, {"VGAFX_DUMP", (dir / "screen.bin").string()}};
    options.input = kit::Input::kDescriptor;
    options.inputFd = fd;
    const kit::Result r = kit::run(kPixshow, options);
    // The child shared this open file; had it read the key, the position would have moved.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 0);
    close(fd);
    expectCleanRun(r);
    screen = kit::readBytes(dir / "screen.bin");
    expectScreen(afterPasses({kFirstPass}));
}

// A closed standard input is no terminal either, and has nothing more to give.
TEST_F(PixshowRun, ClosedInputEndsTheRunAfterOnePass) {
    const fs::path dump = dir / "screen.bin";
    kit::Options options;
    options.env = {{"VGAFX_DISPLAY", "none"}, {"VGAFX_DUMP", dump.string()}};
    options.input = kit::Input::kClosed;
    const kit::Result r = kit::run(kPixshow, options);
    expectCleanRun(r);
    screen = kit::readBytes(dump);
    expectScreen(afterPasses({kFirstPass}));
}

TEST_F(PixshowRun, ArgumentsAreIgnored) {
    const kit::Result plain = runDemo({{"VGAFX_KEY_AFTER", "3"}});
    expectCleanRun(plain);
    const std::vector<uint8_t> plainScreen = screen;
    const kit::Result withArgs =
        runDemo({{"VGAFX_KEY_AFTER", "3"}}, "/dev/null", {"--help", "-x", "42"});
    expectCleanRun(withArgs);
    EXPECT_EQ(withArgs.out, plain.out);
    ASSERT_EQ(screen.size(), 64000u);
    EXPECT_TRUE(screen == plainScreen) << model::differences(screen, plainScreen);
}

// A screen file that cannot be written gets one line naming it, and costs the other screen
// file and the banner nothing. (Every other bad setting is in the table of the fault tests.)
TEST_F(PixshowRun, AnUnwritableScreenFileLeavesTheOtherOneWritten) {
    struct Case {
        std::string name, value;
        bool dumpWritten;  // false when the dump itself is the bad setting
    };
    const std::string missing = (dir / "no-such-folder").string();
    const Case cases[] = {
        {"VGAFX_SCREENSHOT", missing + "/screen.png", true},
        {"VGAFX_DUMP", missing + "/screen.bin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "=\"" + c.value + "\"");
        kit::Env settings = {{c.name, c.value}, {"VGAFX_KEY_AFTER", "1"}};
        const fs::path shot = dir / "shot.png";
        if (c.name != "VGAFX_SCREENSHOT") settings.push_back({"VGAFX_SCREENSHOT", shot.string()});

        const kit::Result r = runDemo(settings);
        if (c.dumpWritten) {
            expectScreen(afterPasses({kFirstPass}));
        } else {
            EXPECT_TRUE(fs::exists(shot)) << "the screenshot is still written";
        }
        fs::remove(shot);
        // A screen file that was asked for and not written makes the status 1, for scripts.
        const bool fileLost =
            (c.name == "VGAFX_SCREENSHOT" || c.name == "VGAFX_DUMP") && !c.value.empty();
        EXPECT_EQ(r.status(), fileLost ? 1 : 0);
        EXPECT_EQ(r.out, kit::banner());
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not one line:\n" << r.err;
        EXPECT_NE(r.err.find(c.name), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.value), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(missing));
    }
}

}  // namespace
