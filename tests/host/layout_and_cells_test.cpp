// Where the picture goes in a window and in a terminal, the terminal's colours and the text that
// redraws it, and the numbering of hand-taken screenshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/terminal/display_terminal_cells.h"
#include "display/window/display_window_layout.h"
#include "files/screenshot_series.h"
#include "kit/temp_folder.h"
#include "machine/palette.h"
#include "settings/settings.h"

namespace pc {
namespace {

// Checks the placement, colour and text functions against results worked out by hand. For the
// terminal, sampleCells turns palette pixels into cells, encodeChanges or encodeBars turns cells
// into escape sequences, and TerminalModel plays that text back so that the resulting screen can
// be compared with the cells asked for. The screenshot tests work on real files in a temporary
// folder. The settings tests change the environment of the whole process, so they clear their
// variables before each case and again at the end.
TEST(WindowLayout, PictureBoxKeepsFourToThreeWithWholeRows) {
    struct Case {
        int width, height;
        bool square;
        Box expected;
    };
    // Boxes are x, y, width, height. From 200 rows up the height is a multiple of 200 and the
    // width four thirds of it, rounded: 800 rows give 1067. The space left over is halved and
    // rounded down, so 1280 - 1067 = 213 puts the box at x = 106. Below 200 rows the box just
    // fits: 150 rows give 200 columns.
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

TEST(WindowLayout, EverySizeGetsACentredBoxInsideIt) {
    // The steps of 7 and 13 reach odd and even sizes, from a single pixel to beyond scale 6,
    // without trying every pair. ASSERT stops at the first bad size instead of reporting
    // thousands.
    for (int height = 1; height <= 1300; height += 7) {
        for (int width = 1; width <= 2000; width += 13) {
            const Box b = pictureBox(width, height, false);
            ASSERT_GE(b.x, 0);
            ASSERT_GE(b.y, 0);
            ASSERT_LE(b.x + b.width, width);
            ASSERT_LE(b.y + b.height, height);
            // The margins may differ by one when the space left is odd: 213 is split into 106 and
            // 107.
            ASSERT_LE(std::abs(b.x - (width - b.x - b.width)), 1) << width << " x " << height;
            ASSERT_LE(std::abs(b.y - (height - b.y - b.height)), 1) << width << " x " << height;
            if (b.height >= 200) {
                ASSERT_EQ(b.height % 200, 0) << "rows of unequal thickness";
            }
            // 4:3 to within the rounding of one pixel
            ASSERT_LE(std::abs(3 * b.width - 4 * b.height), 3) << width << " x " << height;
        }
    }
}

// The first window need not be the largest that fits: on 2560 x 1440 it has 1200 rows although
// 1400 would fit, and with square pixels on 1920 x 1080 it is 1280 x 800 although 1600 x 1000
// would fit.
TEST(WindowLayout, FirstSizeFitsTheDesktop) {
    EXPECT_EQ(firstWindowSize(1280, 1024, false).width, 1067);
    EXPECT_EQ(firstWindowSize(1280, 1024, false).height, 800);
    EXPECT_EQ(firstWindowSize(2560, 1440, false).width, 1600);
    EXPECT_EQ(firstWindowSize(2560, 1440, false).height, 1200);
    EXPECT_EQ(firstWindowSize(640, 480, false).height, 400);
    EXPECT_EQ(firstWindowSize(320, 240, false).height, 200);  // never below scale 1
    EXPECT_EQ(firstWindowSize(1920, 1080, true).width, 1280);
}

TEST(TerminalCells, BoxKeepsFourToThreeInHalfCells) {
    struct Case {
        int columns, rows;
        bool square;
        CellBox expected;
    };
    // Boxes are left, top, columns, rows. A cell counts as two square halves one above the other,
    // so 24 rows are 48 halves and 48 * 4 / 3 = 64 columns, with (80 - 64) / 2 = 8 on the left. In
    // the narrow case 40 columns need 30 halves, which are 15 rows. With square pixels 48 * 8 / 5
    // = 76.8 becomes 77.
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

TEST(TerminalCells, NearestOf256FixedColours) {
    struct Case {
        Rgb888 colour;
        int index;
    };
    // The expected indices start at 16, since terminals let the user redefine the first sixteen
    // colours; black is therefore 16 and not 0. Index 67 is 16 + 1 * 36 + 2 * 6 + 3, the cube
    // colour (95, 135, 175), and grey 128 is 232 + 12 on the ramp.
    const Case cases[] = {
        {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{255, 0, 0}, 196},    {{95, 135, 175}, 67},
        {{128, 128, 128}, 244}, {{8, 8, 8}, 232},       {{100, 130, 180}, 67}, {{170, 0, 170}, 127},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest256(c.colour), c.index)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
    }
}

// Hue in degrees and saturation 0 ... 1 (HSV), to judge the 256-colour choice apart from the
// measure it is made by.
struct Hue {
    double degrees, saturation, value;
};
// A grey has no hue and gets 0 degrees, so the callers check isGrey before they rely on the angle.
Hue hueOf(Rgb888 c) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
    double h = 0;
    if (range > 0) {
        // Adding 6 before the remainder keeps the angle positive when blue exceeds green: (255, 0,
        // 85) gives -1/3 + 6 and so 340 degrees. When two channels share the maximum a later line
        // overwrites an earlier one with the same angle, for example 60 degrees for yellow either
        // way.
        if (high == r) h = 60 * std::fmod((g - b) / range + 6, 6);
        if (high == g) h = 60 * ((b - r) / range + 2);
        if (high == b) h = 60 * ((r - g) / range + 4);
    }
    return {h, high > 0 ? range / high : 0, high};
}
// Goes the short way round the circle: 350 and 10 degrees are 340 apart one way and 20 the other,
// so the result is 20.
double hueApart(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}
// The way back from an index to its colour, for 16 to 255 only; a lower index would read before
// the start of kCube. For 67 the offset 51 splits into 1, 2 and 3, which gives (95, 135, 175).
Rgb888 colourOf256(int index) {
    constexpr uint8_t kCube[6] = {0, 95, 135, 175, 215, 255};
    if (index >= 232) {
        const auto v = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    return {kCube[(index - 16) / 36], kCube[(index - 16) / 6 % 6], kCube[(index - 16) % 6]};
}
bool isGrey(Rgb888 c) {
    return c.r == c.g && c.g == c.b;
}

TEST(TerminalCells, NearestOf256KeepsHueAndGreyOverTheDefaultPalette) {
    for (int i = 0; i < 256; ++i) {
        const Rgb888 want = toRgb888(defaultPalette()[i]);
        const Rgb888 got = colourOf256(nearest256(want));
        const Hue w = hueOf(want), g = hueOf(got);
        // Called only in the failure messages, so the text is built only when a check fails.
        const auto name = [&] {
            return "entry " + std::to_string(i) + " (" + std::to_string(want.r) + "," +
                   std::to_string(want.g) + "," + std::to_string(want.b) + ") shown as (" +
                   std::to_string(got.r) + "," + std::to_string(got.g) + "," +
                   std::to_string(got.b) + ")";
        };
        // Greys must stay grey and within 10 levels, the distance between two steps of the ramp.
        // Entries that are neither grey nor strongly coloured pass through this loop unchecked.
        if (isGrey(want)) {
            EXPECT_TRUE(isGrey(got)) << name();
            EXPECT_LE(std::abs(got.r - want.r), 10) << name();
        } else if (w.saturation >= 0.5 && w.value >= 0.4) {
            // Clearly coloured and not too dark for the cube's first step: a colour of like hue.
            EXPECT_FALSE(isGrey(got)) << name();
            EXPECT_LE(hueApart(w.degrees, g.degrees), 45) << name();
        }
    }
    // The cases a person notices first: dark orange (brown) is not olive, tan and grey-green
    // pastels are not grey.
    struct Case {
        int entry;
        const char* what;
    };
    for (const Case c : {Case{114, "brown"}, Case{138, "tan"}, Case{142, "grey-green"},
                         Case{166, "pale grey-green"}, Case{160, "dusty rose"}}) {
        const Rgb888 want = toRgb888(defaultPalette()[c.entry]);
        const Rgb888 got = colourOf256(nearest256(want));
        EXPECT_FALSE(isGrey(got)) << c.what;
        EXPECT_LE(hueApart(hueOf(want).degrees, hueOf(got).degrees), 45) << c.what;
    }
    // The hue limit alone would let this through: (113, 56, 0) lies near 30 degrees and olive at
    // 60, which is within 45.
    EXPECT_NE(colourOf256(nearest256({113, 56, 0})), (Rgb888{95, 95, 0})) << "brown became olive";
}

// True colours fit in 24 bits and palette indices in 8, so this value cannot be mistaken for
// either.
constexpr uint32_t kUnset = 0xFFFFFFFFu;  // a colour no frame writes

// A tiny terminal: cursor moves, colour changes, erasing and the two characters the display writes.
struct TerminalModel {
    int columns, rows;
    bool erases = true;  // erasing fills with the background colour, as most terminals do
    std::vector<Cell> cells;
    // Erasing changes `cells` but is not counted here, which lets a test tell cells that were
    // printed from cells that were only cleared.
    std::vector<int> written;  // how often each cell was written
    TerminalModel(int c, int r)
        : columns(c), rows(r), cells(c * r, {kUnset, kUnset}), written(c * r) {}

    // The cursor and both colours start afresh with each call, while the cells and counts stay.
    // Each text therefore has to place the cursor and set its colours itself; one that relied on
    // the text before it would leave unset colours or write in the wrong place.
    void apply(const std::string& text) {
        int x = 0, y = 0;
        uint32_t fg = kUnset, bg = kUnset;
        size_t i = 0;
        // Moves `p` past the digits. Without digits the result is 0, so a bare `m` counts as a
        // reset, as it does in a real terminal.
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
                // Positions count from 1 and both numbers must be present: `5;11H` goes to row 4,
                // column 10 here.
                if (text[p] == 'H') {
                    y = static_cast<int>(args[0]) - 1;
                    x = static_cast<int>(args[1]) - 1;
                } else if (text[p] == 'J' && args[0] == 2) {
                    // Erase the screen; with `erases` in the current background, else to unset.
                    for (Cell& c : cells)
                        c = erases ? Cell{bg, bg} : Cell{kUnset, kUnset};
                } else if (text[p] == 'm') {
                    // A colour takes several arguments, and `a` is moved past them so that a zero
                    // component is not read as a reset. In `38;2;170;0;0` the colour becomes
                    // 0xAA0000 and `a` advances by 4; in `48;5;16` it becomes 16 and `a` advances
                    // by 2.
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
            // The half block, three bytes in UTF-8 but one column wide, shows the foreground above
            // and the background below. A space shows the background in both halves.
            const bool half = text.compare(i, 3, "\xe2\x96\x80") == 0;
            if (!half && text[i] != ' ') {
                ADD_FAILURE() << "unexpected byte " << int(text[i]);
                ++i;
                continue;
            }
            // There is no wrapping at the right edge: a character beyond it is a failure. The
            // second check keeps such a character from being stored outside the vectors.
            EXPECT_TRUE(x >= 0 && x < columns && y >= 0 && y < rows) << x << "," << y;
            if (x >= 0 && x < columns && y >= 0 && y < rows) {
                cells[y * columns + x] = half ? Cell{fg, bg} : Cell{bg, bg};
                ++written[y * columns + x];
            }
            ++x;
            i += half ? 3 : 1;
        }
    }
};

// A screen of stripes: column x has palette entry x / 8, row y adds y / 5 * 40.
std::vector<uint8_t> stripes() {
    // Blocks of 8 x 5 pixels, each differing from its neighbours: the block at x = 8, y = 5 has 1
    // + 40 = 41. The sums reach 39 + 39 * 40 = 1599 and wrap at 256.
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
        // With no earlier cells to compare, the whole box has to be drawn.
        encodeChanges({}, first, box, depth, text);
        // Synchronized output lets the terminal show the frame in one go instead of half drawn, so
        // the text has to open with the start mark and contain the end mark too.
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
        // The box begins at column 10, so the top left cell belongs to the bar, which
        // encodeChanges must leave alone.
        EXPECT_EQ(terminal.cells[0].upper, kUnset) << "a cell outside the picture was written";

        // A small bar changes a few cells; only they are written again.
        for (int y = 100; y < 110; ++y) {
            for (int x = 150; x < 170; ++x)
                pixels[y * 320 + x] = 15;
        }
        sampleCells(pixels, cellColours(defaultPalette(), depth), box, second);
        // The counts go on adding up over both texts, so the second frame is judged by the
        // difference from this copy. The terminal is kept as well: its old cells plus the changes
        // must make up the whole new picture.
        std::vector<int> before = terminal.written;
        text.clear();
        encodeChanges(first, second, box, depth, text);
        terminal.apply(text);
        int changed = 0, rewritten = 0;
        for (int y = 0; y < box.rows; ++y) {
            for (int x = 0; x < box.columns; ++x) {
                const size_t at = (box.top + y) * 90 + box.left + x;
                ASSERT_EQ(terminal.cells[at], second[y * box.columns + x])
                    << "cell " << x << "," << y;
                // Both sums count cells, not writes. A cell written again with the colours it
                // already had raises only `rewritten`, and the two no longer agree.
                changed += first[y * box.columns + x] != second[y * box.columns + x];
                rewritten += terminal.written[at] != before[at];
            }
        }
        // Without this the comparison below could hold as 0 == 0 if the bar touched no sampled
        // pixel.
        EXPECT_GT(changed, 0);
        EXPECT_EQ(rewritten, changed);

        text.clear();
        // Equal frames give no text at all, not even the marks of synchronized output.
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
    // 320 columns and 200 half rows give each pixel its own half cell, so sampling cannot skip or
    // mix rows.
    const CellBox box{0, 0, 320, 100};
    std::vector<Cell> cells;
    sampleCells(pixels, cellColours(defaultPalette(), ColourDepth::kTrueColour), box, cells);
    for (const Cell& c : cells) {
        // The 6-bit DAC value 42 becomes 42 * 255 / 63 = 170, which is 0xAA.
        ASSERT_EQ(c.upper, 0xAA0000u);  // red: DAC 42,0,0
        ASSERT_EQ(c.lower, 0x0000AAu);  // blue
    }
}

TEST(TerminalCells, OneRowPerCellSamplesTheCellsMiddle) {
    // Where the terminal has no half block each cell is one colour: the pixel at its middle.
    std::vector<uint8_t> pixels(64000);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x)
            pixels[y * 320 + x] = static_cast<uint8_t>(y / 20);  // 10 bands of 20 rows
    }
    const CellBox box{0, 0, 40, 10};  // one cell row per band
    std::vector<Cell> cells;
    const CellColours colours = cellColours(defaultPalette(), ColourDepth::k256);
    // A cell covers 8 x 20 pixels here, exactly one band in height, so the pixel at its middle has
    // the entry numbered like the cell's row.
    sampleCells(pixels, colours, box, cells, RowsPerCell::kOne);
    std::string text;
    encodeChanges({}, cells, box, ColourDepth::k256, text);
    EXPECT_EQ(text.find("\xe2\x96\x80"), std::string::npos) << "a half block was written";
    TerminalModel terminal(40, 10);
    terminal.apply(text);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 40; ++column) {
            // Both halves carry the same colour, because a cell printed as a space shows its
            // background throughout.
            ASSERT_EQ(terminal.cells[row * 40 + column], (Cell{colours[row], colours[row]}))
                << "cell " << column << "," << row;
        }
    }
}

TEST(TerminalCells, BarsArePaintedBlackAndThePictureLeftAlone) {
    struct Case {
        int columns, rows;
        bool erases;
        ColourDepth depth;
    };
    for (const Case c : {Case{100, 30, true, ColourDepth::kTrueColour},
                         Case{40, 50, false, ColourDepth::k256},  // bars above and below
                         Case{90, 26, false, ColourDepth::kTrueColour}}) {
        const CellBox box = cellBox(c.columns, c.rows, false);
        TerminalModel terminal(c.columns, c.rows);
        // When false, erasing leaves the cells unset in the model, so the bars come out black only
        // if spaces are printed over them.
        terminal.erases = c.erases;
        std::string text;
        encodeBars(box, c.columns, c.rows, c.depth, text);
        terminal.apply(text);
        // Black is the colour itself in true colour, but index 16 in 256 colours.
        const uint32_t black = c.depth == ColourDepth::kTrueColour ? 0x000000u : 16u;
        for (int y = 0; y < c.rows; ++y) {
            for (int x = 0; x < c.columns; ++x) {
                const bool inside = x >= box.left && x < box.left + box.columns && y >= box.top &&
                                    y < box.top + box.rows;
                const Cell cell = terminal.cells[y * c.columns + x];
                if (inside) {
                    // An erase may recolour the picture's cells, but nothing may be printed there;
                    // the count stays 0 in the first case and fails in the second.
                    EXPECT_EQ(terminal.written[y * c.columns + x], 0) << x << "," << y;
                } else if (c.erases || x != c.columns - 1 || y != c.rows - 1) {
                    // The corner is left to the erase: writing there may scroll the screen.
                    ASSERT_EQ(cell, (Cell{black, black}))
                        << c.columns << " x " << c.rows << ": bar cell " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(terminal.written[c.rows * c.columns - 1], 0) << "the bottom right was written";
    }
}

class ScreenshotFolder : public ::testing::Test {
  protected:
    void touch(const std::string& name, const std::string& content = "x") {
        std::ofstream(folder + "/" + name) << content;
    }
    // `folder` is made from `temp`, and members are initialised in the order they are declared, so
    // `temp` has to stay first.
    kit::TempFolder temp{"screenshots"};
    const std::string folder = temp.path().string();
};

TEST_F(ScreenshotFolder, NumbersAfterTheHighest) {
    EXPECT_EQ(nextScreenshotNumber(folder, "pixshow"), 1u);
    touch("pixshow_0002.png");
    touch("pixshow_0009.png");
    touch("pixshow_12.png");  // fewer than four digits: not one of ours
    touch("pixshow_00a1.png");
    touch("pixshow_0050.png.tmp");
    touch("other_0077.png");
    // The result is one past the highest number, and the gap between 2 and 9 is not filled.
    // Counting a decoy by mistake would show: 12 would give 13, the unfinished 50 would give 51
    // and the other program's 77 would give 78.
    EXPECT_EQ(nextScreenshotNumber(folder, "pixshow"), 10u);
    touch("pixshow_12345.png");  // past 9999 the numbers go on
    EXPECT_EQ(nextScreenshotNumber(folder, "pixshow"), 12346u);
    // Each program numbers its own series, even one whose name starts like another's.
    EXPECT_EQ(nextScreenshotNumber(folder, "other"), 78u);
    EXPECT_EQ(nextScreenshotNumber(folder, "pix"), 1u);
    touch("pix_0003.png");
    EXPECT_EQ(nextScreenshotNumber(folder, "pix"), 4u);
    EXPECT_EQ(nextScreenshotNumber(folder, "pixshow"), 12346u);
}

TEST_F(ScreenshotFolder, SavesTheNextAndKeepsTheOthers) {
    // Its own content, read back below, shows that saving did not overwrite the older file.
    touch("pixshow_0007.png", "older");
    const std::vector<uint8_t> pixels = stripes();
    const auto saved = saveNextScreenshot(folder, "pixshow", {pixels, defaultPalette()});
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, folder + "/pixshow_0008.png");
    std::ifstream png(*saved, std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    // The eight bytes every PNG file starts with. They include a carriage return and line feeds,
    // which is why the file is opened in binary mode.
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    std::ifstream older(folder + "/pixshow_0007.png");
    std::string content;
    older >> content;
    EXPECT_EQ(content, "older");
    // The second save has to find the first one's file in the folder to arrive at 9.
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
    // The upper limit is tried on both sides: 1000000000 is accepted and one more is refused, as
    // is 0. A refused value gives the same result as an unset one, but with a complaint; an empty
    // speed counts as refused, not as unset.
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
        // Both variables are cleared first, or a case with nullptr would see the value of the case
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
        // One line end means one complaint on one line, not a message for each check that failed.
        if (c.complaint) {
            EXPECT_EQ(std::count(complaint.begin(), complaint.end(), '\n'), 1) << complaint;
        }
    }
    unsetenv("VGAFX_SPEED");
    unsetenv("VGAFX_ASPECT");
}

TEST(Settings, ProgramName) {
    // The name glibc takes from the command line, without its folders; it is what a refused or
    // unset VGAFX_NAME must fall back to.
    const std::string started = program_invocation_short_name;  // this test's own name
    // One byte over the limit. The case below keeps only a pointer into this string, so it has to
    // outlive the table.
    const std::string tooLong(201, 'n');
    struct Case {
        const char* value;
        std::string expected;
        // Only a part of the message, looked up with find, so the wording around it may change.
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
            // A refusal must also say which name is used instead.
            EXPECT_NE(said.find("naming the program \"" + started + "\""), std::string::npos)
                << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        } else {
            // An accepted or unset name must not print anything.
            EXPECT_EQ(said, "");
        }
    }
    unsetenv("VGAFX_NAME");
}

}  // namespace
}  // namespace pc
