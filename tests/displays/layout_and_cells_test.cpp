// Where the picture goes in a window and in a terminal, the terminal's colours and the text that
// redraws it, and the numbering of hand-taken screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display_terminal_cells.h"
#include "display_window_layout.h"
#include "palette.h"
#include "screenshot_series.h"
#include "settings.h"

namespace pc {
namespace {

// The box takes the largest whole scale that fits: scale k is 200k rows high and, at 4:3, 800k/3
// columns wide, rounded. Only a window too small for 200 rows gets a picture with uneven rows.
TEST(WindowLayout, PictureBoxKeepsFourToThreeWithWholeRows) {
    struct Case {
        int width, height;
        bool square;
        Box expected;
    };
    // Traced for 1280 x 1024: scale 4 is 1067 x 800, which leaves 213 columns and 224 rows.
    // Halving rounds down, so x is 106 with 107 columns on the right, and y is 112. In the 100 x
    // 300 case width is the limit: 100 * 3 / 4 gives 75 rows, and 225 spare rows put y at 112.
    const Case cases[] = {
        {1067, 800, false, {0, 0, 1067, 800}},       // exactly scale 4
        {1280, 1024, false, {106, 112, 1067, 800}},  // scale 5 would be 1333 wide
        {1000, 500, false, {233, 50, 533, 400}},     // wide: bars left and right
        {600, 1000, false, {33, 300, 533, 400}},     // tall: bars above and below
        {1920, 1080, false, {293, 40, 1333, 1000}},  // 1000 rows: scale 5, 1333 wide fits
        {1000, 500, true, {180, 50, 640, 400}},      // square pixels: 320 x 200 doubled
        {300, 150, false, {50, 0, 200, 150}},        // too small for whole rows: fit, 4:3
        {100, 300, false, {0, 112, 100, 75}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictureBox(c.width, c.height, c.square), c.expected)
            << c.width << " x " << c.height << (c.square ? " square" : "");
    }
}

// The steps of 7 and 13 sample the sizes, which keeps the run short while meeting odd and even
// margins and many remainders.
TEST(WindowLayout, EverySizeGetsACentredBoxInsideIt) {
    for (int height = 1; height <= 1300; height += 7) {
        for (int width = 1; width <= 2000; width += 13) {
            const Box b = pictureBox(width, height, false);
            ASSERT_GE(b.x, 0);
            ASSERT_GE(b.y, 0);
            ASSERT_LE(b.x + b.width, width);
            ASSERT_LE(b.y + b.height, height);
            // An odd number of spare columns can't be split evenly, so the two margins may differ
            // by one pixel but no more.
            ASSERT_LE(std::abs(b.x - (width - b.x - b.width)), 1) << width << " x " << height;
            ASSERT_LE(std::abs(b.y - (height - b.y - b.height)), 1) << width << " x " << height;
            // From 200 rows up, each screen row must cover the same number of window rows. Smaller
            // boxes are exempt because they can't show every row.
            if (b.height >= 200) {
                ASSERT_EQ(b.height % 200, 0) << "rows of unequal thickness";
            }
            // 4:3 to within the rounding of one pixel
            ASSERT_LE(std::abs(3 * b.width - 4 * b.height), 3) << width << " x " << height;
        }
    }
}

// The first size isn't simply the largest that fits. On 2560 x 1440, scale 7 would be 1867 x 1400
// and fit, yet scale 6 is expected, which leaves part of the desktop free.
TEST(WindowLayout, FirstSizeFitsTheDesktop) {
    EXPECT_EQ(firstWindowSize(1280, 1024, false).width, 1067);
    EXPECT_EQ(firstWindowSize(1280, 1024, false).height, 800);
    EXPECT_EQ(firstWindowSize(2560, 1440, false).width, 1600);
    EXPECT_EQ(firstWindowSize(2560, 1440, false).height, 1200);
    EXPECT_EQ(firstWindowSize(640, 480, false).height, 400);
    EXPECT_EQ(firstWindowSize(320, 240, false).height, 200);  // never below scale 1
    EXPECT_EQ(firstWindowSize(1920, 1080, true).width, 1280);
}

// A cell shows two pixels, one above the other, so the shape is reckoned in half cells: 64 columns
// by 24 rows are 64 x 48 half cells, which is 4:3.
TEST(TerminalCells, BoxKeepsFourToThreeInHalfCells) {
    struct Case {
        int columns, rows;
        bool square;
        CellBox expected;
    };
    // With square pixels, 24 rows are 48 half cells and 48 * 8 / 5 = 76.8 gives 77 columns, with
    // left at 3 / 2 = 1. The 1 x 1 terminal checks that rounding never makes a side zero: one
    // column asks for only 0.375 of a row.
    const Case cases[] = {
        {80, 24, false, {8, 0, 64, 24}},  {100, 30, false, {10, 0, 80, 30}},
        {40, 50, false, {0, 17, 40, 15}},  // narrow: bars above and below
        {80, 24, true, {1, 0, 77, 24}},    // 320:200 is 8:5
        {1, 1, false, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellBox(c.columns, c.rows, c.square), c.expected) << c.columns << " x " << c.rows;
    }
}

// Indexes 16 to 231 are a 6 x 6 x 6 cube with levels 0, 95, 135, 175, 215 and 255, and 232 to 255
// are greys from 8 in steps of 10. The first 16 entries depend on the terminal's settings, so
// black must give 16 and not 0.
TEST(TerminalCells, NearestOf256FixedColours) {
    struct Case {
        Rgb888 colour;
        int index;
    };
    // For example, {95, 135, 175} has levels 1, 2 and 3, so 16 + 36 * 1 + 6 * 2 + 3 = 67. Grey 128
    // is 8 + 12 * 10, which is 232 + 12 = 244, an exact match that the cube doesn't have.
    const Case cases[] = {
        {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{255, 0, 0}, 196},    {{95, 135, 175}, 67},
        {{128, 128, 128}, 244}, {{8, 8, 8}, 232},       {{100, 130, 180}, 67}, {{170, 0, 170}, 127},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest256(c.colour), c.index)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
    }
}

// True colours use 24 bits and colour indexes end at 255, so neither kind can equal this value.
constexpr uint32_t kUnset = 0xFFFFFFFFu;  // a colour no frame writes

// A tiny terminal: cursor moves, colour changes and the two characters the display writes.
struct TerminalModel {
    int columns, rows;
    // Stored row by row: cell (x, y) is at y * columns + x. A colour is 0xRRGGBB or an index of
    // the 256, depending on the depth that wrote it.
    std::vector<Cell> cells;
    std::vector<int> written;  // how often each cell was written
    TerminalModel(int c, int r)
        : columns(c), rows(r), cells(c * r, {kUnset, kUnset}), written(c * r) {}

    // Cells and counts last from call to call, but the cursor and colours start afresh in each.
    // The text of a frame must therefore set its own position and colours, or cells come out as
    // kUnset or in the wrong place.
    void apply(const std::string& text) {
        int x = 0, y = 0;
        uint32_t fg = kUnset, bg = kUnset;
        size_t i = 0;
        // Moves p to the first character that isn't a digit. A parameter left out reads as 0, so a
        // bare "m" sequence acts as a reset.
        auto number = [&](size_t& p) {
            uint32_t n = 0;
            while (p < text.size() && text[p] >= '0' && text[p] <= '9')
                n = n * 10 + (text[p++] - '0');
            return n;
        };
        while (i < text.size()) {
            if (text.compare(i, 2, "\x1b[") == 0) {
                size_t p = i + 2;
                if (text[p] == '?') {  // private modes (synchronized output): no picture change
                    while (text[p] != 'h' && text[p] != 'l')
                        ++p;
                    i = p + 1;
                    continue;
                }
                std::vector<uint32_t> args;
                while (true) {
                    args.push_back(number(p));
                    if (text[p] != ';') break;
                    ++p;
                }
                // Terminal positions count from 1 and give the row first: "3;11H" means y = 2, x =
                // 10.
                if (text[p] == 'H') {
                    y = static_cast<int>(args[0]) - 1;
                    x = static_cast<int>(args[1]) - 1;
                } else if (text[p] == 'm') {
                    // Colours come as 38 (foreground) or 48 (background), followed by 2;r;g;b or
                    // 5;index. The loop skips the values it has used, since otherwise a red or
                    // index of 0 would be taken for a reset. For example, 38;2;170;0;0 sets fg to
                    // 0xAA0000 and moves a on by 4.
                    for (size_t a = 0; a < args.size(); ++a) {
                        if (args[a] == 0) fg = bg = kUnset;
                        if (args[a] != 38 && args[a] != 48) continue;
                        const bool fore = args[a] == 38;
                        uint32_t colour;
                        if (args[a + 1] == 2) {
                            colour = (args[a + 2] << 16) | (args[a + 3] << 8) | args[a + 4];
                            a += 4;
                        } else {
                            colour = args[a + 2];
                            a += 2;
                        }
                        (fore ? fg : bg) = colour;
                    }
                } else {
                    ADD_FAILURE() << "unexpected sequence ending in " << text[p];
                }
                i = p + 1;
                continue;
            }
            // The upper half block is three bytes in UTF-8. It paints the top half in the
            // foreground colour and leaves the background showing below.
            const bool half = text.compare(i, 3, "\xe2\x96\x80") == 0;
            if (!half && text[i] != ' ') {
                ADD_FAILURE() << "unexpected byte " << int(text[i]);
                ++i;
                continue;
            }
            // The failure is reported first, then the same test guards the write, so a stray
            // position can't index outside the vectors.
            EXPECT_TRUE(x >= 0 && x < columns && y >= 0 && y < rows) << x << "," << y;
            if (x >= 0 && x < columns && y >= 0 && y < rows) {
                // A space shows only background, so both halves get bg; the encoder may use it for
                // a cell of one colour.
                cells[y * columns + x] = half ? Cell{fg, bg} : Cell{bg, bg};
                ++written[y * columns + x];
            }
            // The model doesn't wrap at the right edge, so running on past a row is reported as a
            // position outside the terminal.
            ++x;
            i += half ? 3 : 1;
        }
    }
};

// A screen of stripes: column x has palette entry x / 8, row y adds y / 5 * 40.
std::vector<uint8_t> stripes() {
    // The sum reaches 39 + 39 * 40 = 1599 and the cast keeps it modulo 256: at x = 0, y = 35 it is
    // 280, stored as 24.
    std::vector<uint8_t> pixels(64000);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x)
            pixels[y * 320 + x] = static_cast<uint8_t>(x / 8 + y / 5 * 40);
    }
    return pixels;
}

TEST(TerminalCells, FullDrawThenOnlyTheChangedCells) {
    for (const ColourDepth depth : {ColourDepth::kTrueColour, ColourDepth::k256}) {
        const CellBox box = cellBox(90, 26, false);  // 69 x 26 at column 10
        std::vector<uint8_t> pixels = stripes();
        std::vector<Cell> first, second;
        sampleCells(pixels, cellColours(defaultPalette(), depth), box, first);

        TerminalModel terminal(90, 26);
        std::string text;
        // An empty previous frame stands for an unknown screen, so every cell of the box is
        // written.
        encodeChanges({}, first, box, depth, text);
        ASSERT_EQ(text.rfind("\x1b[?2026h", 0), 0u) << "a frame starts synchronized output";
        ASSERT_NE(text.find("\x1b[?2026l"), std::string::npos);
        terminal.apply(text);
        for (int y = 0; y < box.rows; ++y) {
            for (int x = 0; x < box.columns; ++x) {
                ASSERT_EQ(terminal.cells[(box.top + y) * 90 + box.left + x],
                          first[y * box.columns + x])
                    << "cell " << x << "," << y;
            }
        }
        EXPECT_EQ(terminal.cells[0].upper, kUnset) << "a cell outside the picture was written";

        // A small bar changes a few cells; only they are written again.
        for (int y = 100; y < 110; ++y) {
            for (int x = 150; x < 170; ++x)
                pixels[y * 320 + x] = 15;
        }
        sampleCells(pixels, cellColours(defaultPalette(), depth), box, second);
        // The counts keep adding up over both frames, so the second frame's writes are found by
        // comparing with this copy.
        std::vector<int> before = terminal.written;
        text.clear();
        encodeChanges(first, second, box, depth, text);
        terminal.apply(text);
        // A changed cell that wasn't rewritten already fails the comparison of its contents. Equal
        // totals then show that no unchanged cell was written.
        int changed = 0, rewritten = 0;
        for (int y = 0; y < box.rows; ++y) {
            for (int x = 0; x < box.columns; ++x) {
                const size_t at = (box.top + y) * 90 + box.left + x;
                ASSERT_EQ(terminal.cells[at], second[y * box.columns + x])
                    << "cell " << x << "," << y;
                changed += first[y * box.columns + x] != second[y * box.columns + x];
                rewritten += terminal.written[at] != before[at];
            }
        }
        // Without this, a bar that missed every sampled pixel would let the next check pass as 0
        // == 0.
        EXPECT_GT(changed, 0);
        EXPECT_EQ(rewritten, changed);

        text.clear();
        // The text must be wholly empty: even the synchronized output marks are left out when no
        // cell differs.
        encodeChanges(second, second, box, depth, text);
        EXPECT_EQ(text, "") << "nothing changed, nothing is written";
    }
}

TEST(TerminalCells, HalfCellsTakeTheUpperAndLowerPixel) {
    // Rows alternate between entries 4 (upper half of each cell) and 1 (lower half) when the
    // picture has one half cell per screen row: 320 columns, 100 rows.
    std::vector<uint8_t> pixels(64000);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x)
            pixels[y * 320 + x] = y % 2 == 0 ? 4 : 1;
    }
    // The box is set by hand, not by cellBox(), so that its 200 half rows match the 200 screen
    // rows one to one and no sampling choice can hide swapped halves.
    const CellBox box{0, 0, 320, 100};
    std::vector<Cell> cells;
    sampleCells(pixels, cellColours(defaultPalette(), ColourDepth::kTrueColour), box, cells);
    for (const Cell& c : cells) {
        ASSERT_EQ(c.upper, 0xAA0000u);  // red: DAC 42,0,0
        ASSERT_EQ(c.lower, 0x0000AAu);  // blue
    }
}

class ScreenshotFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp() writes the folder's real name over the X's, so this must be a writable array.
        char name[] = "/tmp/vgafx-shots-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void touch(const std::string& name, const std::string& content = "x") {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next call looks at the folder.
        std::ofstream(folder + "/" + name) << content;
    }
    std::string folder;
};

TEST_F(ScreenshotFolder, NumbersAfterTheHighest) {
    EXPECT_EQ(nextScreenshotNumber(folder, "pixshow"), 1u);
    touch("pixshow_0002.png");
    touch("pixshow_0009.png");
    touch("pixshow_12.png");  // fewer than four digits: not one of ours
    touch("pixshow_00a1.png");
    touch("pixshow_0050.png.tmp");
    touch("other_0077.png");
    // Only 0002 and 0009 count for this series, so the next is 10; a wrongly accepted 0050 or 0077
    // would give 51 or 78.
    EXPECT_EQ(nextScreenshotNumber(folder, "pixshow"), 10u);
    touch("pixshow_12345.png");  // past 9999 the numbers go on
    EXPECT_EQ(nextScreenshotNumber(folder, "pixshow"), 12346u);
    // Each program numbers its own series, even one whose name starts like another's.
    EXPECT_EQ(nextScreenshotNumber(folder, "other"), 78u);
    // The name must match up to the underscore, so the "pixshow" files don't count for "pix".
    EXPECT_EQ(nextScreenshotNumber(folder, "pix"), 1u);
    touch("pix_0003.png");
    EXPECT_EQ(nextScreenshotNumber(folder, "pix"), 4u);
    EXPECT_EQ(nextScreenshotNumber(folder, "pixshow"), 12346u);
}

TEST_F(ScreenshotFolder, SavesTheNextAndKeepsTheOthers) {
    touch("pixshow_0007.png", "older");
    const std::vector<uint8_t> pixels = stripes();
    const auto saved = saveNextScreenshot(folder, "pixshow", {pixels, defaultPalette()});
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, folder + "/pixshow_0008.png");
    std::ifstream png(*saved, std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    std::ifstream older(folder + "/pixshow_0007.png");
    std::string content;
    older >> content;
    EXPECT_EQ(content, "older");
    // The second save must find the first one's file in the folder and go on to 9.
    const auto again = saveNextScreenshot(folder, "pixshow", {pixels, defaultPalette()});
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, folder + "/pixshow_0009.png");
}

TEST(Settings, SpeedAndAspect) {
    struct Case {
        const char* speed;
        const char* aspect;
        std::optional<uint64_t> expectedSpeed;
        bool expectedSquare;
        bool complaint;
    };
    // Speeds from 1 to 1000000000 are accepted. A bad value leaves the setting as if unset, with a
    // complaint; an empty string counts as bad, unlike a variable that isn't set.
    const Case cases[] = {
        {"70", nullptr, 70, false, false},
        {"1000000000", "square", 1'000'000'000, true, false},
        {nullptr, "4:3", std::nullopt, false, false},
        {"0", nullptr, std::nullopt, false, true},
        {"1000000001", nullptr, std::nullopt, false, true},
        {"fast", nullptr, std::nullopt, false, true},
        {"", nullptr, std::nullopt, false, true},
        {nullptr, "wide", std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        // Both are cleared first, so that a case with nullptr doesn't see the value of the case
        // before it.
        unsetenv("VGAFX_SPEED");
        unsetenv("VGAFX_ASPECT");
        if (c.speed) setenv("VGAFX_SPEED", c.speed, 1);
        if (c.aspect) setenv("VGAFX_ASPECT", c.aspect, 1);
        testing::internal::CaptureStderr();
        const Settings s = readSettings();
        const std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.speed, c.expectedSpeed) << (c.speed ? c.speed : "(unset)");
        EXPECT_EQ(s.squarePixels, c.expectedSquare) << (c.aspect ? c.aspect : "(unset)");
        EXPECT_EQ(!complaint.empty(), c.complaint) << complaint;
        if (c.complaint) {
            EXPECT_EQ(std::count(complaint.begin(), complaint.end(), '\n'), 1) << complaint;
        }
    }
    unsetenv("VGAFX_SPEED");
    unsetenv("VGAFX_ASPECT");
}

TEST(Settings, ProgramName) {
    const std::string started = program_invocation_short_name;  // this test's own name
    // One byte over the limit of 200. It must outlive the cases, which keep a pointer to its
    // characters.
    const std::string tooLong(201, 'n');
    struct Case {
        const char* value;
        std::string expected;
        const char* complaint;  // nullptr for none
    };
    const Case cases[] = {
        {nullptr, started, nullptr},
        {"Starfield", "Starfield", nullptr},
        {"my demo-2.0", "my demo-2.0", nullptr},
        {"", started, "is empty"},
        {"../up", started, "has a slash"},
        {"..", started, "is no file name"},
        {"two\nlines", started, "has a control character"},
        {tooLong.c_str(), started, "is longer than 200 bytes"},
    };
    for (const Case& c : cases) {
        unsetenv("VGAFX_NAME");
        if (c.value) setenv("VGAFX_NAME", c.value, 1);
        testing::internal::CaptureStderr();
        const Settings s = readSettings();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.programName, c.expected) << (c.value ? c.value : "(unset)");
        if (c.complaint) {
            EXPECT_NE(said.find(c.complaint), std::string::npos) << said;
            EXPECT_NE(said.find("naming the program \"" + started + "\""), std::string::npos)
                << said;
            // For "two\nlines" this also shows that the name's own line break isn't copied raw
            // into the message.
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
    unsetenv("VGAFX_NAME");
}

}  // namespace
}  // namespace pc
