// The GIF recorder fed with screens made by hand: when frames are taken, what each stores, how
// long each lasts, and what a failed file leaves behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/recorder_gif.h"
#include "kit/gif_movie.h"
#include "kit/temp_folder.h"
#include "machine/palette.h"
#include "platform.h"

namespace {

namespace fs = std::filesystem;
using pc::GifRecorder;
using testing_gif::Movie;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Two refreshes of mode 13h (25.175 MHz / (800 x 449) = 70.086 Hz) in hundredths of a second.
constexpr double kFrameHundredths = 200.0 * 800 * 449 / 25'175'000;

class Screen {
  public:
    Screen() : pixels_(kWidth * kHeight, 0), palette_(pc::defaultPalette()) {}
    void set(int x, int y, uint8_t c) { pixels_[static_cast<size_t>(y * kWidth + x)] = c; }
    pc::Frame frame() const { return {pixels_, palette_}; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    pc::Palette& palette() { return palette_; }

  private:
    std::vector<uint8_t> pixels_;
    pc::Palette palette_;
};

class RecorderTest : public ::testing::Test {
  protected:
    void SetUp() override { path_ = (dir_ / "out.gif").string(); }

    Movie read() const {
        std::string error;
        const auto movie = testing_gif::readMovie(path_, &error);
        EXPECT_TRUE(movie.has_value()) << error;
        return movie.value_or(Movie{});
    }
    std::vector<std::string> filesLeft() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    kit::TempFolder folder_{"recorder"};
    const fs::path dir_ = folder_.path();
    std::string path_;
};

TEST_F(RecorderTest, EveryNthPollTakesAFrameThatStoresOnlyTheChangedRectangle) {
    Screen screen;
    auto recorder = GifRecorder::start(path_, 3, screen.frame());
    ASSERT_NE(recorder, nullptr);
    std::vector<std::vector<uint8_t>> expected{screen.pixels()};  // the screen at each frame
    for (int poll = 1; poll <= 10; ++poll) {
        screen.set(10 * poll, 5 * poll, static_cast<uint8_t>(poll));
        recorder->poll(screen.frame());
        recorder->refreshed(screen.frame());  // refreshes do not count when frames follow polls
        if (poll % 3 == 0) expected.push_back(screen.pixels());
    }
    expected.push_back(screen.pixels());
    ASSERT_TRUE(recorder->finish(screen.frame()));

    const Movie movie = read();
    ASSERT_EQ(movie.images.size(), expected.size());  // the first, polls 3, 6, 9, and the last
    struct Box {
        int left, top, width, height;
    };
    // The first frame is the whole screen; each later one spans the pixels set since the last.
    const Box boxes[] = {
        {0, 0, 320, 200}, {10, 5, 21, 11}, {40, 20, 21, 11}, {70, 35, 21, 11}, {100, 50, 1, 1}};
    for (size_t i = 0; i < movie.images.size(); ++i) {
        const auto& image = movie.images[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(image.left, boxes[i].left);
        EXPECT_EQ(image.top, boxes[i].top);
        EXPECT_EQ(image.width, boxes[i].width);
        EXPECT_EQ(image.height, boxes[i].height);
        EXPECT_EQ(image.disposal, 1);  // left in place for the next frame to draw over
        EXPECT_FALSE(image.ownTable);
        EXPECT_EQ(image.indices, expected[i]);
    }
}

TEST_F(RecorderTest, WithADisplayEverySecondRefreshTakesAFrame) {
    Screen screen;
    auto recorder = GifRecorder::start(path_, 0, screen.frame());
    ASSERT_NE(recorder, nullptr);
    for (int refresh = 1; refresh <= 7; ++refresh) {
        screen.set(refresh, 0, static_cast<uint8_t>(refresh));
        recorder->poll(screen.frame());  // polls do not count when frames follow refreshes
        recorder->poll(screen.frame());
        recorder->refreshed(screen.frame());
    }
    ASSERT_TRUE(recorder->finish(screen.frame()));
    const Movie movie = read();
    // The first, refreshes 2, 4 and 6, and the last (refresh 7 was not a frame).
    ASSERT_EQ(movie.images.size(), 5u);
    EXPECT_EQ(movie.images[1].left, 1);
    EXPECT_EQ(movie.images[1].width, 2);
    EXPECT_EQ(movie.images[4].left, 7);
    EXPECT_EQ(movie.images[4].width, 1);
}

// A long run of frames plays at the pace of two refreshes a frame, with no delay under 2.
TEST_F(RecorderTest, DelaysKeepThePaceOfTwoRefreshesAFrame) {
    Screen screen;
    auto recorder = GifRecorder::start(path_, 0, screen.frame());
    ASSERT_NE(recorder, nullptr);
    constexpr int kFrames = 700;
    for (int f = 1; f < kFrames; ++f) {
        screen.set(f % kWidth, f / kWidth, 1);
        recorder->refreshed(screen.frame());
        recorder->refreshed(screen.frame());
    }
    screen.set(0, 199, 2);
    ASSERT_TRUE(recorder->finish(screen.frame()));
    const Movie movie = read();
    ASSERT_EQ(movie.images.size(), static_cast<size_t>(kFrames + 1));
    double elapsed = 0;
    for (int f = 0; f < kFrames; ++f) {
        const int delay = movie.images[static_cast<size_t>(f)].delay;
        ASSERT_TRUE(delay == 2 || delay == 3) << "frame " << f << ": " << delay;
        elapsed += delay;
        ASSERT_LE(std::abs(elapsed - (f + 1) * kFrameHundredths), 0.5 + 1e-9) << "frame " << f;
    }
    // The last screen is held a second longer, so a looping viewer shows how it ended.
    const int last = movie.images.back().delay;
    EXPECT_GE(last, 102);
    EXPECT_LE(last, 103);
}

TEST_F(RecorderTest, AStillScreenBecomesOneLongerFrame) {
    Screen screen;
    auto recorder = GifRecorder::start(path_, 1, screen.frame());
    ASSERT_NE(recorder, nullptr);
    screen.set(5, 5, 9);
    for (int poll = 0; poll < 20; ++poll)
        recorder->poll(screen.frame());  // the same screen 20 times
    screen.set(6, 6, 9);
    recorder->poll(screen.frame());
    ASSERT_TRUE(recorder->finish(screen.frame()));
    const Movie movie = read();
    ASSERT_EQ(movie.images.size(), 3u);
    // 20 frames of about 2.85 hundredths each.
    EXPECT_NEAR(movie.images[1].delay, 20 * kFrameHundredths, 1.0);
    EXPECT_EQ(movie.images[2].indices, screen.pixels());
    // Leaving with the screen of the last frame adds only the second of hold to that frame.
    EXPECT_GE(movie.images[2].delay, 102);
    EXPECT_LE(movie.images[2].delay, 103);
}

TEST_F(RecorderTest, AFrameInAnotherPaletteBringsItsOwnTableAndTheWholeScreen) {
    Screen screen;
    screen.set(100, 100, 4);
    auto recorder = GifRecorder::start(path_, 1, screen.frame());
    ASSERT_NE(recorder, nullptr);
    screen.palette()[4] = {63, 63, 0};  // colour 4 turns yellow
    recorder->poll(screen.frame());
    screen.palette() = pc::defaultPalette();
    recorder->poll(screen.frame());
    ASSERT_TRUE(recorder->finish(screen.frame()));

    const Movie movie = read();
    ASSERT_EQ(movie.images.size(), 3u);
    const testing_gif::Rgb darkRed{170, 0, 0};
    const testing_gif::Rgb yellow{255, 255, 0};
    EXPECT_EQ(movie.globalTable.at(4), darkRed);
    const size_t at = 100 * kWidth + 100;
    EXPECT_EQ(movie.images[0].colors[at], darkRed);
    EXPECT_TRUE(movie.images[1].ownTable);
    EXPECT_EQ(movie.images[1].width, kWidth);
    EXPECT_EQ(movie.images[1].height, kHeight);
    EXPECT_EQ(movie.images[1].colors[at], yellow);
    EXPECT_FALSE(movie.images[2].ownTable);  // back in the file's own palette
    EXPECT_EQ(movie.images[2].colors[at], darkRed);
}

// When the changed pixels use all 256 colours, no index is free to mark the unchanged ones as
// transparent; the frame must still show exactly the new screen.
TEST_F(RecorderTest, AFrameUsingEveryColourIsStillExact) {
    Screen screen;
    for (int x = 0; x < 300; ++x)
        screen.set(x, 50, 7);
    auto recorder = GifRecorder::start(path_, 1, screen.frame());
    ASSERT_NE(recorder, nullptr);
    for (int c = 0; c < 256; ++c)
        screen.set(c, 40 + c % 20, static_cast<uint8_t>(c));
    screen.set(0, 40, 255);  // (0, 40) was 0 already, so 0 comes from a pixel that was 7
    screen.set(1, 50, 0);
    recorder->poll(screen.frame());
    ASSERT_TRUE(recorder->finish(screen.frame()));
    const Movie movie = read();
    ASSERT_EQ(movie.images.size(), 2u);
    EXPECT_EQ(movie.images[1].transparent, -1);
    EXPECT_EQ(movie.images[1].indices, screen.pixels());
}

TEST_F(RecorderTest, TheFileAppearsOnlyWhenComplete) {
    Screen screen;
    auto recorder = GifRecorder::start(path_, 1, screen.frame());
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(fs::exists(path_));
    ASSERT_TRUE(recorder->finish(screen.frame()));
    EXPECT_EQ(filesLeft(), std::vector<std::string>{"out.gif"});
    const Movie movie = read();
    EXPECT_EQ(movie.width, kWidth);
    EXPECT_EQ(movie.height, kHeight);
    EXPECT_EQ(movie.aspectByte, 38);  // (38 + 15) / 64: pixels 5 wide for 6 tall
    EXPECT_TRUE(movie.loopsForever);
}

TEST_F(RecorderTest, ARecorderDroppedUnfinishedStillWritesWhatItTook) {
    Screen screen;
    {
        auto recorder = GifRecorder::start(path_, 1, screen.frame());
        ASSERT_NE(recorder, nullptr);
        screen.set(3, 3, 3);
        recorder->poll(screen.frame());
    }
    const Movie movie = read();
    ASSERT_EQ(movie.images.size(), 2u);
    EXPECT_EQ(movie.images[1].indices, screen.pixels());
}

TEST_F(RecorderTest, AFileThatCannotBeWrittenGetsOneLineAndNoRecording) {
    Screen screen;
    const std::string missing = (dir_ / "no-such-folder" / "out.gif").string();
    ::testing::internal::CaptureStderr();
    auto recorder = GifRecorder::start(missing, 1, screen.frame());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(recorder, nullptr);
    EXPECT_EQ(said, "vgafx: cannot write VGAFX_RECORD=\"" + missing +
                        "\": No such file or directory; no recording is kept\n");
    EXPECT_TRUE(filesLeft().empty());
}

TEST_F(RecorderTest, AFailedRenameLeavesNoTemporaryFile) {
    Screen screen;
    auto recorder = GifRecorder::start(path_, 1, screen.frame());
    ASSERT_NE(recorder, nullptr);
    // A folder where the file should go, made while recording (one there at the start is refused
    // at once): the rename fails.
    fs::create_directory(path_);
    fs::create_directory(fs::path(path_) / "inside");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(recorder->finish(screen.frame()));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("vgafx: cannot write VGAFX_RECORD=\"" + path_ + "\": ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_EQ(filesLeft(), std::vector<std::string>{"out.gif"});
}

// A program that ends by quick_exit or abort() (a failed assert, an uncaught exception) while
// recording still leaves a valid GIF of the frames taken so far, and no temporary file.
TEST_F(RecorderTest, QuickExitAndAbortCompleteTheFile) {
    struct Case {
        const char* name;
        void (*end)();
        ::testing::ExitedWithCode exited;
        bool bySignal;
    };
    const auto record = [this](void (*end)()) {
        pc::recording_signals::noteDefaults();
        Screen screen;
        auto recorder = GifRecorder::start(path_, 1, screen.frame());
        if (recorder == nullptr) std::_Exit(90);
        for (int poll = 1; poll <= 3; ++poll) {
            screen.set(poll, poll, 15);
            recorder->poll(screen.frame());
        }
        screen.set(100, 100, 4);  // taken, but held back until the next differs: not written
        recorder->poll(screen.frame());
        end();
    };
    for (const bool abortIt : {false, true}) {
        SCOPED_TRACE(abortIt ? "abort" : "quick_exit");
        fs::remove(path_);
        if (abortIt) {
            EXPECT_EXIT(record([] { std::abort(); }), ::testing::KilledBySignal(SIGABRT), "");
        } else {
            EXPECT_EXIT(record([] { std::quick_exit(3); }), ::testing::ExitedWithCode(3), "");
        }
        const Movie movie = read();
        // The cleared screen and the screens of polls 1 to 3 are whole; poll 4's was pending.
        ASSERT_EQ(movie.images.size(), 4u);
        EXPECT_EQ(movie.images[3].indices[3 * kWidth + 3], 15);
        EXPECT_EQ(movie.images[3].indices[100 * kWidth + 100], 0);
        EXPECT_EQ(filesLeft(), std::vector<std::string>{"out.gif"});
    }
}

}  // namespace
