// The pixel terminal's pieces: the replies to the capability queries told apart from keys, the
// choice they lead to, where the picture goes, what changed, and the kitty and sixel encodings
// decoded again by small independent readers.
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "display/terminal/terminal_choice.h"
#include "display/terminal/terminal_kitty.h"
#include "display/terminal/terminal_pixels_image.h"
#include "display/terminal/terminal_pixels_layout.h"
#include "display/terminal/terminal_query.h"
#include "display/terminal/terminal_sixel.h"
#include "machine/palette.h"

namespace pc {
namespace {

// --- replies and keys ------------------------------------------------------------------------

struct ReplyCase {
    const char* what;
    std::string input;
    // The bytes that must be handed on as typed input, in the order they arrived.
    std::string keys;
    bool kitty, sixel, done;
    // Zero stands for a size or count that no reply gave. The terminal sends height before width,
    // so 6;18;9t means cells 9 wide and 18 tall, and 4;396;639t an area 639 wide.
    int registers, cellWidth, cellHeight, areaWidth;
};

// In the device attributes reply, which ends in c, a 4 after the first number means sixel; the
// first number is the terminal's class, so ?4c alone does not count. In a register reply such as
// ?1;0;256S the second number is the status: 0 brings a count, while 3 is a failure and leaves the
// count at 0. The last row shows a register reply still being recognised after the attributes have
// arrived.
const ReplyCase kReplyCases[] = {
    {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[4;396;639t\x1b[6;18;9t\x1b[?62;c", "", true, false, true, 0,
     9, 18, 639},
    {"xterm as a VT340", "\x1b[?1;0;1024S\x1b[?63;1;2;4;6;9;15;16;22;28c", "", false, true, true,
     1024, 0, 0, 0},
    {"neither", "\x1b[?62;22c", "", false, false, true, 0, 0, 0, 0},
    {"kitty refusing", "\x1b_Gi=31;ENOENT:no such file\x1b\\\x1b[?62;c", "", false, false, true, 0,
     0, 0, 0},
    {"a failed register query", "\x1b[?1;3;0S\x1b[?62;4c", "", false, true, true, 0, 0, 0, 0},
    {"a class of 4 is not sixel", "\x1b[?4c", "", false, false, true, 0, 0, 0, 0},
    {"keys around and between replies", "ab\x1b[?1;0;256Sc\x1b[A\x1b[?62;4cz", "abc\x1b[Az", false,
     true, true, 256, 0, 0, 0},
    {"Escape and letters that look like replies", "\x1b\x1bOP\x1b[5~", "\x1b\x1bOP\x1b[5~", false,
     false, false, 0, 0, 0, 0},
    {"a reply cut off stays keys", "q\x1b[?62;4", "q\x1b[?62;4", false, false, false, 0, 0, 0, 0},
    {"device attributes end the replies; keys after them count", "\x1b[?62c\x1b[?1;0;256Sk", "k",
     false, false, true, 256, 0, 0, 0},
};

TEST(TerminalReplies, RepliesAreTakenAndEveryOtherByteIsAKey) {
    for (const ReplyCase& c : kReplyCases) {
        // Whole, and one byte at a time as slow terminals deliver it.
        for (const bool byteByByte : {false, true}) {
            // Each pass gets a new reader, since answers and keys build up inside it across calls
            // to feed.
            ReplyReader reader;
            if (byteByByte) {
                // A sequence split at any point must give the same result as one delivered whole,
                // so the reader has to carry a half-read sequence from one feed to the next.
                for (const char b : c.input)
                    reader.feed(std::string(1, b));
            } else {
                reader.feed(c.input);
            }
            // Input has ended, so a sequence still incomplete can no longer become a reply; the
            // cut-off row expects its bytes back among the keys.
            reader.finish();
            const TerminalAnswers& a = reader.answers();
            SCOPED_TRACE(std::string(c.what) + (byteByByte ? ", byte by byte" : ""));
            EXPECT_EQ(reader.keys(), c.keys);
            EXPECT_EQ(a.kittyGraphics, c.kitty);
            EXPECT_EQ(a.sixel, c.sixel);
            EXPECT_EQ(a.attributesSeen, c.done);
            EXPECT_EQ(a.colourRegisters, c.registers);
            EXPECT_EQ(a.cellWidth, c.cellWidth);
            EXPECT_EQ(a.cellHeight, c.cellHeight);
            EXPECT_EQ(a.areaWidth, c.areaWidth);
        }
    }
}

TEST(TerminalReplies, TheLargestSixelImageIsRead) {
    ReplyReader reader;
    // Item 1 is the register count and item 2 the largest sixel image. In ?2;0;1000;800S the 0
    // reports success, and width and height follow. The second reply for item 2 has status 3 and
    // no size, so it must not reset the 1000 x 800 already read.
    reader.feed("\x1b[?1;0;1024S\x1b[?2;0;1000;800S\x1b[?2;3;0S\x1b[?63;4c");
    reader.finish();
    EXPECT_EQ(reader.keys(), "");
    EXPECT_EQ(reader.answers().sixelMaxWidth, 1000);
    EXPECT_EQ(reader.answers().sixelMaxHeight, 800);  // the failed one after it changes nothing
    EXPECT_EQ(reader.answers().colourRegisters, 1024);
}

TEST(TerminalReplies, AnOverlongSequenceIsKeys) {
    ReplyReader reader;
    // These 2003 bytes open like a kitty reply but have no terminator. They must all come back as
    // keys, and the opening alone must not count as support for kitty graphics.
    const std::string longOne = "\x1b_G" + std::string(2000, 'x');
    reader.feed(longOne);
    reader.finish();
    EXPECT_EQ(reader.keys(), longOne);
    EXPECT_FALSE(reader.answers().kittyGraphics);
}

TEST(TerminalChoiceRules, ForcedChoicesAreTakenOnlyWhenTheTerminalAllows) {
    TerminalAnswers kitty;
    kitty.kittyGraphics = kitty.attributesSeen = true;
    TerminalAnswers sixel;
    sixel.sixel = sixel.attributesSeen = true;
    sixel.colourRegisters = 256;
    // Sixel is supported here but with 16 registers, too few for the picture, so neither the
    // automatic nor the forced choice may take it.
    TerminalAnswers fewRegisters = sixel;
    fewRegisters.colourRegisters = 16;
    TerminalAnswers both = kitty;
    both.sixel = true;
    both.colourRegisters = 1024;
    const TerminalAnswers neither;
    using G = TerminalGraphics;
    struct Case {
        const TerminalAnswers& answers;
        bool cellSizeKnown;
        std::optional<G> forced;
        G expected;
        // True when a forced choice could not be honoured, in which case a reason must be given.
        bool refused;
    };
    // Without a forced choice kitty comes before sixel, and blocks are the last resort. A forced
    // choice that cannot be met falls back to what the automatic rule would pick: kitty forced on
    // a sixel terminal gives sixel, with a reason. Blocks need no support from the terminal, so
    // forcing them succeeds even where both picture formats work.
    const Case cases[] = {
        {kitty, true, std::nullopt, G::kKitty, false},
        {both, true, std::nullopt, G::kKitty, false},
        {both, true, G::kSixel, G::kSixel, false},
        {sixel, true, std::nullopt, G::kSixel, false},
        {fewRegisters, true, std::nullopt, G::kBlocks, false},
        {fewRegisters, true, G::kSixel, G::kBlocks, true},
        {neither, true, std::nullopt, G::kBlocks, false},
        {neither, true, G::kKitty, G::kBlocks, true},
        {sixel, true, G::kKitty, G::kSixel, true},
        {kitty, false, std::nullopt, G::kBlocks, false},  // no pixel size: no picture can be placed
        {kitty, false, G::kKitty, G::kBlocks, true},
        {both, true, G::kBlocks, G::kBlocks, false},
    };
    for (const Case& c : cases) {
        // A new string for each case, because an empty one afterwards is the sign that nothing was
        // refused.
        std::string why;
        EXPECT_EQ(chooseGraphics(c.answers, c.cellSizeKnown, c.forced, why), c.expected)
            << "forced \"" << (c.forced ? graphicsName(*c.forced) : "") << "\"";
        EXPECT_EQ(!why.empty(), c.refused) << why;
    }
}

// --- layout ----------------------------------------------------------------------------------

TEST(PixelLayout, WholeRowsFourToThreeCentredAndAlignedForSixel) {
    struct Case {
        CellGrid grid;
        bool square, sixel;
        PixelPlacement expected;
    };
    // A placement reads column, row, offset x, offset y, width, height. In the first case the
    // spare 800 - 533 = 267 pixels leave 133 on the left, which is column 13 and 3 pixels; the
    // spare 100 rows leave 50 above, which is row 2 and 10 pixels. Sixel cases drop the offsets,
    // since their picture starts at a cell corner.
    const Case cases[] = {
        // kitty, 80 x 25 cells of 10 x 20: 800 x 500, scale 2 (533 x 400), centred to the pixel.
        {{80, 25, 10, 20}, false, false, {13, 2, 3, 10, 533, 400}},
        // sixel in the same: 800 x 480 without the last row, the corner back to a cell corner.
        {{80, 25, 10, 20}, false, true, {13, 2, 0, 0, 533, 400}},
        // 800 x 600 is scale 3 exactly.
        {{80, 30, 10, 20}, false, false, {0, 0, 0, 0, 800, 600}},
        // 600 x 507 usable: scale 2 fits exactly in rows, not in the last row.
        {{100, 40, 6, 13}, false, true, {5, 4, 0, 0, 533, 400}},
        // Square pixels: 640 x 400.
        {{80, 25, 10, 20}, true, false, {8, 2, 0, 10, 640, 400}},
        // Room for one pixel a row: 320 x 200, never the 267 columns of 4:3.
        {{40, 12, 10, 20}, false, false, {4, 1, 0, 0, 320, 200}},
        // Large: 1920 x 1080 in 10 x 20 cells, scale 5 is 1333 x 1000.
        {{192, 54, 10, 20}, false, false, {29, 2, 3, 0, 1333, 1000}},
        // Too small for whole rows: the largest 4:3 box.
        {{30, 10, 10, 15}, false, false, {5, 0, 0, 0, 200, 150}},
    };
    for (const Case& c : cases) {
        // Sixel cases set both flags, and the table shows two effects: the last text row stays
        // free, and the corner moves back to a cell corner.
        const PixelPlacement p = placePicture(c.grid, c.square, c.sixel, c.sixel);
        // The largest area in the table is 1920 x 1080, so a limit of 4000 x 4000 must change
        // nothing.
        EXPECT_EQ(p, placePicture(c.grid, c.square, c.sixel, c.sixel, {4000, 4000}));
        EXPECT_EQ(p, c.expected) << c.grid.columns << " x " << c.grid.rows << " cells of "
                                 << c.grid.cellWidth << " x " << c.grid.cellHeight << ": got "
                                 << p.column << "," << p.row << " +" << p.offsetX << "+"
                                 << p.offsetY << " " << p.width << " x " << p.height;
    }
}

TEST(PixelLayout, TheLargestImageTheTerminalShowsBoundsThePicture) {
    struct Case {
        CellGrid grid;
        PictureLimit largest;
        PixelPlacement expected;
    };
    // The 320 x 92 grid offers 1920 x 1183 pixels once the last row is left out. With a limit of
    // 1000 x 1000, scale 4 would be 1067 wide, so scale 3 is taken; (1920 - 800) / 2 = 560 pixels
    // is column 93. In the 65535 x 65535 case only the picture is bounded, and it is still centred
    // in the real grid: (65535 - 6133) / 2 = 29701.
    const Case cases[] = {
        // A whole 1920 x 1200 screen of 6 x 13 cells, at most 1000 x 1000: 800 x 600, centred.
        {{320, 92, 6, 13}, {1000, 1000}, {93, 22, 0, 0, 800, 600}},
        // At most 4096 x 4096: the text area decides, 1333 x 1000.
        {{320, 92, 6, 13}, {4096, 4096}, {48, 7, 0, 0, 1333, 1000}},
        // Narrower than 320: one pixel a row at 4:3, as an area that narrow gets.
        {{320, 92, 6, 13}, {300, 300}, {137, 37, 0, 0, 267, 200}},
        // Lower than 200: the largest 4:3 box inside it.
        {{320, 92, 6, 13}, {400, 150}, {143, 39, 0, 0, 200, 150}},
        // Sizes past any screen's are bounded: 65535 x 65535 cells of a pixel give at most
        // 8192 x 4608, so scale 23; cells of 65535 pixels are taken as 512 x 1024.
        {{65535, 65535, 1, 1}, {}, {29701, 30467, 0, 0, 6133, 4600}},
        {{4, 3, 65535, 65535}, {}, {0, 0, 0, 0, 1867, 1400}},
    };
    for (const Case& c : cases) {
        const PixelPlacement p = placePicture(c.grid, false, true, true, c.largest);
        EXPECT_EQ(p, c.expected) << c.largest.width << " x " << c.largest.height << ": got "
                                 << p.column << "," << p.row << " +" << p.offsetX << "+"
                                 << p.offsetY << " " << p.width << " x " << p.height;
    }
}

TEST(PixelLayout, EveryScreenPixelIsShownAndEveryRowEquallyTall) {
    // Every height is a multiple of 200, so each screen row must get exactly height / 200 picture
    // rows. The widths need not divide by 320: at 533 some columns are shown twice and others
    // once, so only a minimum of one is required.
    for (const int height : {200, 400, 600, 1000}) {
        for (const int width : {320, 533, 640, 800, 1333}) {
            const PictureScale scale(width, height);
            std::vector<int> rowCount(200), columnCount(320);
            // The scale holds a screen row for each picture row and a screen column for each
            // picture column. Counting how often each one occurs reveals any that were skipped.
            for (const uint8_t r : scale.row)
                ++rowCount[r];
            for (const uint16_t col : scale.column)
                ++columnCount[col];
            for (int y = 0; y < 200; ++y)
                ASSERT_EQ(rowCount[y], height / 200) << width << " x " << height << " row " << y;
            for (int x = 0; x < 320; ++x)
                ASSERT_GE(columnCount[x], 1) << width << " x " << height << " column " << x;
        }
    }
}

// --- what changed ----------------------------------------------------------------------------

TEST(PixelChanges, RectanglesCoverExactlyTheChangedBands) {
    const std::vector<uint8_t> before(64000, 0);
    const PictureScale scale(640, 400);  // 2 x 2 pixels per screen pixel
    EXPECT_TRUE(changedRects(before, before, scale, 20, 1).empty());

    std::vector<uint8_t> after = before;
    after[10 * 320 + 100] = 5;  // shown at x 200-201, y 20-21: band 20-39
    EXPECT_EQ(changedRects(before, after, scale, 20, 1),
              (std::vector<PixelRect>{{200, 20, 2, 20}}));
    // Widened to cells 9 pixels wide: 198 ... 206.
    EXPECT_EQ(changedRects(before, after, scale, 20, 9),
              (std::vector<PixelRect>{{198, 20, 9, 20}}));

    after[19 * 320 + 300] = 7;  // y 38-39, the same band; x 600-601
    after[150 * 320 + 0] = 7;   // y 300-301: band 300-319, apart from the first
    // Changes in the same band are joined into one span, from x 200 to the end of the pixel at
    // 600-601, so 402 wide. Bands without changes separate rectangles.
    EXPECT_EQ(changedRects(before, after, scale, 20, 1),
              (std::vector<PixelRect>{{200, 20, 402, 20}, {0, 300, 2, 20}}));

    // Screen column 319 is shown at x 638-639, so the joined rectangle grows to the right edge:
    // 640 - 200 = 440.
    after[20 * 320 + 319] = 9;  // y 40-41: the next band, so one rectangle of two bands
    EXPECT_EQ(changedRects(before, after, scale, 20, 1),
              (std::vector<PixelRect>{{200, 20, 440, 40}, {0, 300, 2, 20}}));
    // The last band is cut at the picture's bottom; widening stops at its right edge.
    std::vector<uint8_t> corner = before;
    // This is screen pixel (319, 199), shown at x 638-639 and y 398-399. Those two columns fall
    // into the 9-pixel cells starting at 630 and 639; the second would run to 647 but stops at the
    // edge, which leaves a width of 10.
    corner[63999] = 1;
    EXPECT_EQ(changedRects(before, corner, scale, 30, 9),
              (std::vector<PixelRect>{{630, 390, 10, 10}}));
}

// --- encodings, decoded again ----------------------------------------------------------------

// A screen with every palette index, in stripes and single pixels.
std::vector<uint8_t> testScreen() {
    std::vector<uint8_t> s(64000);
    // Row 0 alone holds all 256 indices: there the value is x * 7 modulo 256, and as 7 is odd, the
    // first 256 columns give 256 different results. The x * y term disturbs the regular pattern in
    // later rows.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            s[y * 320 + x] = static_cast<uint8_t>((x * 7 + y * 13 + (x * y) % 5) & 255);
    return s;
}

// Screen pixel (x, y) of a picture scaled by whole factors sx, sy.
Rgb888 expectedAt(const std::vector<uint8_t>& screen, const ScreenColours& colours, int x, int y,
                  int sx, int sy) {
    // Integer division sends each block of sx by sy picture pixels to one screen pixel.
    return colours[screen[(y / sy) * 320 + x / sx]];
}

std::string base64Decode(const std::string& text) {
    std::string out;
    uint32_t v = 0;
    int bits = 0;
    // Six bits are gathered from each character, and a byte is taken out as soon as eight are
    // waiting. For "TW" the values 19 and 22 make 1238 in 12 bits; shifted right by 4 that is 77,
    // the letter M. Characters outside the alphabet, such as the = padding, are skipped, and fewer
    // than eight bits left at the end are dropped.
    for (const char c : text) {
        int d;
        if (c >= 'A' && c <= 'Z')
            d = c - 'A';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            d = c - '0' + 52;
        else if (c == '+')
            d = 62;
        else if (c == '/')
            d = 63;
        else
            continue;
        // Older bits run off the top of v without harm, because fewer than eight of them are still
        // unread at this point.
        v = (v << 6) | static_cast<uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 255);
        }
    }
    return out;
}

// The commands of a kitty graphics stream: keys of each chunk, and the payload of all joined.
struct KittyStream {
    std::vector<std::map<std::string, std::string>> chunks;
    std::string payload;
};

// Walks the stream from one \x1b_G to the next. Each command is split at its first semicolon into
// the control keys and a piece of the payload.
KittyStream readKitty(const std::string& s) {
    KittyStream k;
    size_t pos = 0;
    while ((pos = s.find("\x1b_G", pos)) != std::string::npos) {
        const size_t end = s.find("\x1b\\", pos);
        const std::string body = s.substr(pos + 3, end - pos - 3);
        const size_t semicolon = body.find(';');
        std::map<std::string, std::string> keys;
        size_t at = 0;
        const std::string control = body.substr(0, semicolon);
        while (at < control.size()) {
            // The last pair has no comma after it, so the end of the text stands in, and the step
            // past it ends the loop.
            const size_t comma = std::min(control.find(',', at), control.size());
            const std::string kv = control.substr(at, comma - at);
            keys[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
            at = comma + 1;
        }
        k.chunks.push_back(keys);
        // The pieces are joined undecoded, since both the base64 text and the compressed data
        // inside it run on across chunks.
        k.payload += body.substr(semicolon + 1);
        pos = end + 2;
    }
    return k;
}

std::string inflate(const std::string& packed, size_t size) {
    std::string out(size, '\0');
    // uncompress reads this as the room in the buffer and overwrites it with the bytes produced.
    // Data that is too long therefore fails the call, and data that is too short shows up in the
    // length check.
    uLongf length = size;
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    EXPECT_EQ(length, size);
    return out;
}

TEST(KittyEncoding, TheImageAndAnEditDecodeToTheScaledScreen) {
    const std::vector<uint8_t> screen = testScreen();
    const ScreenColours colours = screenColours(defaultPalette());
    const PictureScale scale(640, 400);

    std::string out;
    // The 3 and 7 are the offsets inside the first cell and must come out as the keys X and Y.
    appendKittyImage(screen, colours, scale, 3, 7, out);
    KittyStream k = readKitty(out);
    ASSERT_GT(k.chunks.size(), 1u) << "a picture this size takes several chunks";
    EXPECT_EQ(k.chunks[0]["a"], "T");
    EXPECT_EQ(k.chunks[0]["s"], "640");
    EXPECT_EQ(k.chunks[0]["v"], "400");
    EXPECT_EQ(k.chunks[0]["X"], "3");
    EXPECT_EQ(k.chunks[0]["Y"], "7");
    EXPECT_EQ(k.chunks[0]["C"], "1") << "the cursor must not move";
    // In the kitty protocol m=1 announces another chunk and m=0 closes the image, so only the last
    // may carry 0. q=2 silences both success and error replies.
    for (size_t i = 0; i < k.chunks.size(); ++i) {
        EXPECT_EQ(k.chunks[i]["q"], "2") << "a reply would look like keys";
        EXPECT_EQ(k.chunks[i]["m"], i + 1 < k.chunks.size() ? "1" : "0");
    }
    // Three bytes a pixel with no padding between rows, so pixel (x, y) starts at (y * 640 + x) *
    // 3.
    std::string rgb = inflate(base64Decode(k.payload), 640 * 400 * 3);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Rgb888 e = expectedAt(screen, colours, x, y, 2, 2);
            const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
            const Rgb888 got{static_cast<uint8_t>(rgb[at]), static_cast<uint8_t>(rgb[at + 1]),
                             static_cast<uint8_t>(rgb[at + 2])};
            ASSERT_EQ(got, e) << x << "," << y;
        }
    }

    // The encoders append to the string, so the image has to go before the edit is read alone.
    out.clear();
    // An odd corner at scale 2 starts the edit halfway through a screen pixel: picture column 101
    // is the second half of screen column 50, and row 33 the second half of row 16.
    const PixelRect rect{101, 33, 300, 250};
    appendKittyEdit(screen, colours, scale, rect, out);
    k = readKitty(out);
    ASSERT_GT(k.chunks.size(), 1u);
    for (auto& keys : k.chunks) {  // every chunk names the edit in full
        EXPECT_EQ(keys["a"], "f");
        EXPECT_EQ(keys["r"], "1");
        EXPECT_EQ(keys["i"], std::to_string(kKittyImageId));
        EXPECT_EQ(keys["x"], "101");
        EXPECT_EQ(keys["y"], "33");
        EXPECT_EQ(keys["s"], "300");
        EXPECT_EQ(keys["v"], "250");
        EXPECT_EQ(keys["q"], "2");
    }
    rgb = inflate(base64Decode(k.payload), 300 * 250 * 3);
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const Rgb888 e = expectedAt(screen, colours, rect.x + x, rect.y + y, 2, 2);
            // The edit's rows are packed to its own width of 300, not to the picture's 640.
            const size_t at = (static_cast<size_t>(y) * rect.width + x) * 3;
            ASSERT_EQ(static_cast<uint8_t>(rgb[at]), e.r) << x << "," << y;
            ASSERT_EQ(static_cast<uint8_t>(rgb[at + 2]), e.b) << x << "," << y;
        }
    }
}

// A sixel reader for what appendSixelImage writes: colour definitions in percent, "#n" to
// select, "!n" repeats, "$" and "-"; pixels never painted stay -1.
struct SixelPicture {
    int width = 0, height = 0;
    std::map<int, Rgb888> registers;
    std::vector<int> pixels;  // register of each pixel
};

// Reads the header and picture size, then paints band by band into a grid of register numbers. The
// checks along the way require each painted pixel to lie inside the stated size and to be painted
// once.
SixelPicture readSixel(const std::string& s) {
    SixelPicture p;
    size_t i = s.find('q');
    EXPECT_EQ(s.substr(0, 8), "\x1bP0;1;0q");
    ++i;
    // Reads digits from i and stops at the first other character, which the caller then steps
    // over; with no digit it returns 0.
    auto number = [&]() {
        int v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            v = v * 10 + (s[i++] - '0');
        return v;
    };
    // The raster attributes have the form "1;1;width;height, where 1;1 asks for square pixels.
    EXPECT_EQ(s[i], '"');
    ++i;
    EXPECT_EQ(number(), 1);
    ++i;
    EXPECT_EQ(number(), 1);
    ++i;
    p.width = number();
    ++i;
    p.height = number();
    // Register 0 is a real colour, so an unpainted pixel needs a value outside the register
    // numbers.
    p.pixels.assign(static_cast<size_t>(p.width) * p.height, -1);
    // band is the top pixel row of the current strip of six, so it grows by 6 and not by 1.
    int colour = 0, x = 0, band = 0;
    while (i < s.size() && s[i] != '\x1b') {
        const char c = s[i];
        if (c == '#') {
            ++i;
            colour = number();
            // With a semicolon the command defines the register as well as selecting it; the 2
            // says that red, green and blue follow in percent.
            if (s[i] == ';') {
                ++i;
                EXPECT_EQ(number(), 2);
                int rgb[3];
                for (int& v : rgb) {
                    ++i;
                    v = number();
                }
                // Percent goes back to 0-255 rounded to the nearest: 50 gives (12750 + 50) / 100 =
                // 128.
                p.registers[colour] = {static_cast<uint8_t>((rgb[0] * 255 + 50) / 100),
                                       static_cast<uint8_t>((rgb[1] * 255 + 50) / 100),
                                       static_cast<uint8_t>((rgb[2] * 255 + 50) / 100)};
            }
            continue;
        }
        int repeat = 1;
        if (c == '!') {
            ++i;
            repeat = number();
        }
        const char d = s[i++];
        // $ returns to the left edge of the same band, so that another colour can fill the pixels
        // left open there; - moves on to the next band.
        if (d == '$') {
            x = 0;
        } else if (d == '-') {
            x = 0;
            band += 6;
        } else {
            // Data characters count from ?, and the lowest bit is the topmost of six pixels: @ is
            // 1 and paints only the top one, ~ is 63 and paints the whole column. Clear bits paint
            // nothing, but x still advances.
            const int bits = d - '?';
            for (int n = 0; n < repeat; ++n, ++x) {
                for (int r = 0; r < 6; ++r) {
                    if ((bits >> r & 1) == 0) continue;
                    EXPECT_LT(x, p.width);
                    EXPECT_LT(band + r, p.height);
                    EXPECT_EQ(p.pixels[(band + r) * p.width + x], -1) << "painted twice";
                    p.pixels[(band + r) * p.width + x] = colour;
                }
            }
        }
    }
    // The loop stops at the first escape character, and the string terminator must be all that is
    // left.
    EXPECT_EQ(s.substr(i), "\x1b\\");
    return p;
}

TEST(SixelEncoding, EveryPixelInPlaceInItsPaletteColourWithinTwo) {
    const std::vector<uint8_t> screen = testScreen();
    const ScreenColours colours = screenColours(defaultPalette());
    const PictureScale scale(960, 600);  // 3 x 3
    struct Case {
        PixelRect rect;
        int blackBelow;
    };
    // The second rectangle starts at y 26, which is on no multiple of 3 or 6, so its bands cut
    // across screen pixels; its 13 rows need a third band with a single row in use. The third
    // touches the bottom of the picture and adds 7 black rows, which begin at row 10, in the
    // middle of the second band.
    for (const Case c :
         {Case{{0, 0, 960, 600}, 0}, Case{{18, 26, 100, 13}, 0}, Case{{0, 590, 50, 10}, 7}}) {
        const PixelRect& rect = c.rect;
        std::string out;
        appendSixelImage(screen, colours, scale, rect, c.blackBelow, out);
        const SixelPicture p = readSixel(out);
        ASSERT_EQ(p.width, rect.width);
        ASSERT_EQ(p.height, rect.height + c.blackBelow);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < rect.width; ++x) {
                const int reg = p.pixels[static_cast<size_t>(y) * rect.width + x];
                // A register has the same number as the palette index it shows, so registers
                // compare directly with screen bytes. The added rows use a register of their own.
                const int expected = y < rect.height
                                         ? screen[(rect.y + y) / 3 * 320 + (rect.x + x) / 3]
                                         : kSixelBlack;
                ASSERT_EQ(reg, expected) << "pixel " << x << "," << y << " of a rectangle at "
                                         << rect.x << "," << rect.y;
            }
        }
        for (const auto& [reg, colour] : p.registers) {
            const Rgb888 e =
                reg == kSixelBlack ? Rgb888{0, 0, 0} : colours[static_cast<size_t>(reg)];
            // One percent is 2.55 steps of 255, so colours cannot survive the trip exactly and a
            // small difference is accepted.
            EXPECT_LE(std::abs(colour.r - e.r), 2) << reg;
            EXPECT_LE(std::abs(colour.g - e.g), 2) << reg;
            EXPECT_LE(std::abs(colour.b - e.b), 2) << reg;
        }
        // The black register is defined only when there are rows to fill with it.
        EXPECT_EQ(p.registers.count(kSixelBlack), c.blackBelow > 0 ? 1u : 0u);
    }
}

}  // namespace
}  // namespace pc
