// VGAFX_RECORD on the demo, headless: the frames are the screens after the passes they stand
// for, in the palette the PC installs, and a file that cannot be written costs the run nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <set>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/banner.h"
#include "kit/files.h"
#include "kit/gif_movie.h"
#include "kit/run.h"
#include "kit/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_gif::Rgb;

class PixshowRecording : public ::testing::Test {
  protected:
    // Runs the demo headless with the given settings.
    kit::Result run(kit::Env settings) const {
        settings.emplace_back("VGAFX_DISPLAY", "none");
        kit::Options options;
        options.env = std::move(settings);
        return kit::run(PIXSHOW_PATH, options);
    }
    std::vector<uint8_t> dumpAfter(int passes) const {
        const std::string dump = path("after-" + std::to_string(passes) + ".dmp");
        EXPECT_EQ(run({{"VGAFX_KEY_AFTER", std::to_string(passes)}, {"VGAFX_DUMP", dump}}).status(),
                  0);
        return kit::readBytes(dump);
    }
    testing_gif::Movie movie(const std::string& path) const {
        std::string error;
        auto m = testing_gif::readMovie(path, &error);
        EXPECT_TRUE(m.has_value()) << error;
        return m.value_or(testing_gif::Movie{});
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    kit::TempFolder dir_{"recording"};
};

TEST_F(PixshowRecording, EachFrameIsTheScreenAfterItsPasses) {
    const std::string gif = path("run.gif");
    const kit::Result r =
        run({{"VGAFX_KEY_AFTER", "10"}, {"VGAFX_RECORD_POLLS", "3"}, {"VGAFX_RECORD", gif}});
    ASSERT_EQ(r.status(), 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto m = movie(gif);
    // The cleared screen, the screens after passes 3, 6 and 9, and the last one after pass 10.
    const int passes[] = {0, 3, 6, 9, 10};
    ASSERT_EQ(m.images.size(), std::size(passes));
    EXPECT_EQ(m.images[0].indices, std::vector<uint8_t>(64000, 0));
    for (size_t i = 1; i < m.images.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_FALSE(m.images[i].ownTable);
        EXPECT_EQ(m.images[i].indices, dumpAfter(passes[i]));
    }
}

// The file's colour table is the palette mode 13h starts with, widened from 6 to 8 bits.
TEST_F(PixshowRecording, TheFileCarriesTheInstalledPalette) {
    const std::string gif = path("palette.gif");
    ASSERT_EQ(run({{"VGAFX_KEY_AFTER", "1"}, {"VGAFX_RECORD", gif}}).status(), 0);
    const auto m = movie(gif);
    ASSERT_EQ(m.globalTable.size(), 256u);
    const struct {
        int index;
        Rgb color;
    } known[] = {
        {0, {0, 0, 0}},    {1, {0, 0, 170}},      {6, {170, 85, 0}},  {7, {170, 170, 170}},
        {8, {85, 85, 85}}, {15, {255, 255, 255}}, {16, {0, 0, 0}},    {31, {255, 255, 255}},
        {32, {0, 0, 255}}, {36, {255, 0, 255}},   {40, {255, 0, 0}},  {44, {255, 255, 0}},
        {48, {0, 255, 0}}, {52, {0, 255, 255}},   {104, {0, 0, 113}}, {248, {0, 0, 0}},
        {255, {0, 0, 0}},
    };
    for (const auto& k : known) {
        EXPECT_EQ(m.globalTable[static_cast<size_t>(k.index)], k.color) << "colour " << k.index;
    }
}

TEST_F(PixshowRecording, HeadlessDefaultIsOneFramePerHundredPolls) {
    const std::string gif = path("default.gif");
    ASSERT_EQ(run({{"VGAFX_KEY_AFTER", "250"}, {"VGAFX_RECORD", gif}}).status(), 0);
    // The cleared screen, polls 100 and 200, and the last screen after pass 250.
    EXPECT_EQ(movie(gif).images.size(), 4u);
}

TEST_F(PixshowRecording, BadSettingsAreReportedAndTheRunGoesOn) {
    const std::string gif = path("bad-polls.gif");
    const kit::Result bad =
        run({{"VGAFX_KEY_AFTER", "250"}, {"VGAFX_RECORD_POLLS", "often"}, {"VGAFX_RECORD", gif}});
    ASSERT_EQ(bad.status(), 0);
    EXPECT_EQ(
        bad.err,
        "vgafx: VGAFX_RECORD_POLLS=\"often\" is not a whole number of polls from 1 to 4294967295; "
        "ignoring it, "
        "frames are taken at the usual pace\n");
    EXPECT_EQ(movie(gif).images.size(), 4u);

    const std::string unwritable = path("missing/run.gif");
    const kit::Result r = run({{"VGAFX_KEY_AFTER", "5"}, {"VGAFX_RECORD", unwritable}});
    EXPECT_EQ(r.status(), 1);  // after the banner, so that a script notices
    EXPECT_EQ(r.err, "vgafx: cannot write VGAFX_RECORD=\"" + unwritable +
                         "\": No such file or directory; no recording is kept\n");
    EXPECT_EQ(r.out, kit::banner());  // the banner is untouched
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

// Ctrl+C, SIGTERM, SIGHUP and the other signals that end a program complete the recording: a
// valid GIF of the frames so far under the final name, nothing else in the folder, and the
// program ends by the signal as it would have.
TEST_F(PixshowRecording, ASignalEndsTheFileWithTheFramesSoFar) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGUSR1}) {
        SCOPED_TRACE(strsignal(sig));
        kit::TempFolder folder("recording signal");
        const std::string gif = (folder.path() / "run.gif").string();
        // Input that never has a key and never ends: a pipe whose writing end the test holds.
        int keys[2];
        ASSERT_EQ(pipe(keys), 0);
        kit::Options options;
        options.env = {
            {"VGAFX_DISPLAY", "none"}, {"VGAFX_RECORD_POLLS", "20"}, {"VGAFX_RECORD", gif}};
        options.input = kit::Input::kDescriptor;
        options.inputFd = keys[0];
        kit::Child child = kit::start(PIXSHOW_PATH, options);
        usleep(400'000);
        kill(child.pid, sig);
        const kit::Result r = kit::wait(child);
        close(keys[0]);
        close(keys[1]);
        EXPECT_FALSE(r.exited);
        EXPECT_EQ(r.signal, sig);
        EXPECT_EQ(folder.entries(), std::set<std::string>{"run.gif"});
        const auto m = movie(gif);
        EXPECT_GE(m.images.size(), 2u);
        if (!m.images.empty()) {
            EXPECT_EQ(m.images[0].indices, std::vector<uint8_t>(64000, 0));
        }
    }
}

// Killed outright, a program keeps no recording, but the file it was writing had no name yet:
// nothing is left in the folder.
TEST_F(PixshowRecording, KilledOutrightItLeavesNoFileBehind) {
    const int unnamed = open(dir_.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (unnamed < 0) GTEST_SKIP() << "this file system has no unnamed files: " << strerror(errno);
    close(unnamed);
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    kit::Options options;
    options.env = {{"VGAFX_DISPLAY", "none"},
                   {"VGAFX_RECORD_POLLS", "20"},
                   {"VGAFX_RECORD", path("killed.gif")}};
    options.input = kit::Input::kDescriptor;
    options.inputFd = keys[0];
    kit::Child child = kit::start(PIXSHOW_PATH, options);
    usleep(400'000);
    kill(child.pid, SIGKILL);
    const kit::Result r = kit::wait(child);
    close(keys[0]);
    close(keys[1]);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_EQ(dir_.entries(), std::set<std::string>{});
}

// A recording that meets the file-size limit keeps what fits: the file ends validly after the
// last whole frame, one line says so, and the status is 1. A full disk takes the same way.
TEST_F(PixshowRecording, TheFileSizeLimitEndsTheFileWithTheWholeFrames) {
    const std::string gif = path("limited.gif");
    kit::Options options;
    options.env = {{"VGAFX_DISPLAY", "none"},
                   {"VGAFX_KEY_AFTER", "3000"},
                   {"VGAFX_RECORD_POLLS", "1"},
                   {"VGAFX_RECORD", gif}};
    options.fileSizeLimit = 20000;
    const kit::Result r = kit::run(PIXSHOW_PATH, options);
    EXPECT_EQ(r.status(), 1);
    EXPECT_EQ(r.out, kit::banner());
    const auto m = movie(gif);
    ASSERT_GE(m.images.size(), 3u);
    EXPECT_LE(fs::file_size(gif), 20000u);
    EXPECT_EQ(dir_.entries(), std::set<std::string>{"limited.gif"});
    const std::string frames = std::to_string(m.images.size()) + " frames";
    EXPECT_EQ(r.err, "vgafx: cannot write VGAFX_RECORD=\"" + gif +
                         "\": File too large (past the file-size limit, ulimit -f); the recording "
                         "ends with the " +
                         frames + " written before\n");
    // Frame k is the screen after k passes.
    for (const size_t k : {size_t{1}, m.images.size() - 1}) {
        SCOPED_TRACE("frame " + std::to_string(k));
        EXPECT_EQ(m.images[k].indices, dumpAfter(static_cast<int>(k)));
    }
}

// VGAFX_RECORD_MB caps a recording: it ends validly with the whole frames that fit, one line
// says so, and the run ends as usual (the cap was asked for).
TEST_F(PixshowRecording, VgafxRecordMbEndsTheFileWithTheFramesThatFit) {
    const std::string gif = path("capped.gif");
    const kit::Result r = run({{"VGAFX_KEY_AFTER", "4000"},
                               {"VGAFX_RECORD_POLLS", "1"},
                               {"VGAFX_RECORD_MB", "1"},
                               {"VGAFX_RECORD", gif}});
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(r.out, kit::banner());
    const auto m = movie(gif);
    ASSERT_GE(m.images.size(), 100u);
    ASSERT_LT(m.images.size(), 4000u) << "the cap did not stop the recording";
    EXPECT_LE(fs::file_size(gif), 1'000'000u);
    EXPECT_EQ(r.err, "vgafx: VGAFX_RECORD=\"" + gif +
                         "\" reached VGAFX_RECORD_MB=1; the recording ends with the " +
                         std::to_string(m.images.size()) + " frames written before\n");
    const size_t last = m.images.size() - 1;
    EXPECT_EQ(m.images[last].indices, dumpAfter(static_cast<int>(last)));
}

}  // namespace
