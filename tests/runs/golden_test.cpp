// The demo's screen after a given number of passes, byte for byte against a checked-in dump; and
// the shared description of a pass, drawn with the library, against the same dumps, so that what
// tests and benchmarks draw as "the demo's pass" is what the demo draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "kit/files.h"
#include "kit/run.h"
#include "kit/temp_folder.h"
#include "models/demo_pass.h"
#include "models/screen.h"
#include "models/shape.h"
#include "vgafx.h"

namespace {

namespace fs = std::filesystem;

// The pass count stays text because one test hands it to the demo through the environment; the
// other converts it with std::stoi.
struct Golden {
    const char* file;
    const char* passes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Golden.
// Failure messages then name the dump.
void PrintTo(const Golden& g, std::ostream* out) {
    *out << g.file;
}

class GoldenScreen : public ::testing::TestWithParam<Golden> {};

// Runs the demo as a separate process and compares the dump it writes, so the library state of
// this test process plays no part.
TEST_P(GoldenScreen, MatchesTheReferenceDump) {
    const Golden& g = GetParam();
    const fs::path reference = fs::path(GOLDEN_DIR) / (std::string(g.file) + ".bin");
    ASSERT_TRUE(fs::exists(reference)) << "missing reference " << reference;
    const std::vector<uint8_t> expected = kit::readBytes(reference);
    ASSERT_EQ(expected.size(), 64000u) << reference << " is not a 64000-byte screen";

    const kit::TempFolder dir("golden");
    const fs::path dump = dir / "screen.bin";
    fs::create_directories(TEST_OUTPUT_DIR);  // where a mismatch leaves the actual screen
    const fs::path picture = fs::path(TEST_OUTPUT_DIR) / (std::string(g.file) + ".png");
    // A picture left by an earlier run must not pass for the result of this one.
    fs::remove(picture);
    kit::Options options;
    options.env = {{"VGAFX_DISPLAY", "none"},
                   {"VGAFX_KEY_AFTER", g.passes},
                   {"VGAFX_DUMP", dump.string()},
                   {"VGAFX_SCREENSHOT", picture.string()}};
    const kit::Result r = kit::run(PIXSHOW_PATH, options);
    // These two checks do not stop the test, so a bad exit status or stray error output is
    // reported along with any difference in the screen.
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(r.err, "");
    const std::vector<uint8_t> actual = kit::readBytes(dump);
    // On a match the picture is deleted, so one remains only when there is a difference to look
    // at.
    if (actual == expected) {
        fs::remove(picture);
        return;
    }
    ADD_FAILURE() << "the screen after " << g.passes << " passes differs from " << reference << ": "
                  << model::differences(actual, expected) << "\nthe actual screen is in "
                  << picture;
}

// Draws the same number of passes inside this process, with no demo run, and compares the video
// memory directly.
TEST_P(GoldenScreen, IsWhatTheSharedPassDescriptionDraws) {
    const Golden& g = GetParam();
    const fs::path reference = fs::path(GOLDEN_DIR) / (std::string(g.file) + ".bin");
    ASSERT_TRUE(fs::exists(reference)) << "missing reference " << reference;
    const std::vector<uint8_t> expected = kit::readBytes(reference);
    initVgafx();
    // One generator serves all passes and must stay outside the loop: a new one for each pass
    // would start the sequence over instead of continuing it.
    shapes::DemoGenerator generator;
    shapes::Library library;
    for (int pass = std::stoi(g.passes); pass > 0; --pass)
        shapes::drawPass(library, shapes::nextPass(generator));
    // Only the first 64000 bytes are the visible screen and match the dump's size. They are copied
    // into a vector so they can be compared with the reference.
    const auto screen = pc::videoMemory().first(64000);
    const std::vector<uint8_t> actual(screen.begin(), screen.end());
    EXPECT_TRUE(actual == expected) << model::differences(actual, expected);
    closeVgafx();
}

INSTANTIATE_TEST_SUITE_P(Pixshow, GoldenScreen,
                         ::testing::Values(Golden{"after-1-pass", "1"},
                                           Golden{"after-100-passes", "100"},
                                           Golden{"after-10000-passes", "10000"}),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "after-1-pass" becomes "after_1_pass". The change is made
                             // on a copy; the dump's file name keeps its hyphens.
                             std::string name = info.param.file;
                             for (char& ch : name) {
                                 if (ch == '-') ch = '_';
                             }
                             return name;
                         });

}  // namespace
