/*
 * Turns the 320 x 200 indexed screen into text for a terminal. cellBox fits the picture into the
 * terminal and cellColours converts the palette once, so that sampleCells needs only a lookup for
 * each half cell. encodeChanges then compares the sampled cells with those shown before and
 * appends the escape sequences for the difference. Nothing is kept between calls: the caller holds
 * the box, the colours and both cell lists, which must belong together.
 */
#include "display_terminal_cells.h"

#include <algorithm>

#include <pc.h>

namespace pc {

// With 80 x 24 cells at 4:3, the width would allow 80 * 3 / 8 = 30 rows, so the height limits: h =
// 24, w = 193 / 3 = 64, and left = 8. Sizes below 1 are raised to 1, so the box has at least one
// cell.
CellBox cellBox(int columns, int rows, bool squarePixels) {
    // Picture width over height in half cells: 4:3, or 320:200 = 8:5; a row is two half cells.
    const int across = squarePixels ? 8 : 4;
    const int down = squarePixels ? 5 : 3;
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const int h = std::max(1, std::min(rows, columns * down / (2 * across)));
    // Adding down / 2 rounds to the nearest column: at 8:5 with h = 24, 384 / 5 = 76.8 becomes 386
    // / 5 = 77.
    const int w = std::max(1, std::min(columns, (2 * h * across + down / 2) / down));
    return {(columns - w) / 2, (rows - h) / 2, w, h};
}

uint8_t nearest256(Rgb888 c) {
    static constexpr uint8_t kCube[6] = {0, 95, 135, 175, 215, 255};
    int best = 16;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first candidate replaces
    // it.
    int bestDistance = 1 << 30;
    for (int i = 16; i < 256; ++i) {
        int r, g, b;
        // Cube entries are 16 + 36r + 6g + b with levels 0 to 5, ending at 231; the grey ramp
        // follows, from 8 to 238 in steps of 10.
        if (i < 232) {
            r = kCube[(i - 16) / 36];
            g = kCube[(i - 16) / 6 % 6];
            b = kCube[(i - 16) % 6];
        } else {
            r = g = b = 8 + 10 * (i - 232);
        }
        const int distance = (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
        // On a tie the lower index stays, so a cube colour wins over an equally near grey.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

CellColours cellColours(const Palette& palette, ColourDepth depth) {
    CellColours colours;
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb888 c = toRgb888(palette[i]);
        colours[i] = depth == ColourDepth::kTrueColour
                         ? (CellColour{c.r} << 16) | (CellColour{c.g} << 8) | c.b
                         : nearest256(c);
    }
    return colours;
}

void sampleCells(std::span<const uint8_t> pixels, const CellColours& colours, const CellBox& box,
                 std::vector<Cell>& cells) {
    cells.resize(static_cast<size_t>(box.columns) * box.rows);
    // A half cell's centre is (2n + 1) / (2 * halves) of the height, which stays below 1, so the
    // index is inside the screen. With 24 rows the first cell samples rows 2 and 6, and the last
    // half cell samples row 197.
    const int halves = 2 * box.rows;
    for (int row = 0; row < box.rows; ++row) {
        // The centre of each half cell, in screen rows and columns.
        const int upperY = (2 * (2 * row) + 1) * kScreenHeight / (2 * halves);
        const int lowerY = (2 * (2 * row + 1) + 1) * kScreenHeight / (2 * halves);
        const uint8_t* upper = pixels.data() + upperY * kScreenWidth;
        const uint8_t* lower = pixels.data() + lowerY * kScreenWidth;
        for (int column = 0; column < box.columns; ++column) {
            const int x = (2 * column + 1) * kScreenWidth / (2 * box.columns);
            cells[static_cast<size_t>(row) * box.columns + column] = {colours[upper[x]],
                                                                      colours[lower[x]]};
        }
    }
}

namespace {

// Ten digits hold the largest uint32_t, 4294967295. They come out lowest first and are appended in
// reverse; the do loop makes 0 print as one digit.
void appendNumber(std::string& out, uint32_t n) {
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0)
        out += digits[--count];
}

// "38;2;r;g;b" or "38;5;n" (48 for the background).
void appendColour(std::string& out, uint32_t layer, CellColour colour, ColourDepth depth) {
    appendNumber(out, layer);
    if (depth == ColourDepth::kTrueColour) {
        out += ";2;";
        appendNumber(out, (colour >> 16) & 0xFFu);
        out += ';';
        appendNumber(out, (colour >> 8) & 0xFFu);
        out += ';';
        appendNumber(out, colour & 0xFFu);
    } else {
        out += ";5;";
        appendNumber(out, colour & 0xFFu);
    }
}

}  // namespace

void encodeChanges(const std::vector<Cell>& shown, const std::vector<Cell>& next,
                   const CellBox& box, ColourDepth depth, std::string& out) {
    const size_t start = out.size();
    out += "\x1b[?2026h";
    const size_t empty = out.size();
    // A different size means the old cells cannot be compared; this covers the empty list too, and
    // keeps shown[i] in range.
    const bool all = shown.size() != next.size();
    constexpr int64_t kUnknown = -1;
    // Wider than a colour, so -1 equals no real one and the first cell drawn sets its colours.
    int64_t foreground = kUnknown;
    int64_t background = kUnknown;
    for (int row = 0; row < box.rows; ++row) {
        int cursor = -1;  // the column the cursor is at in this row, -1 when not known
        for (int column = 0; column < box.columns; ++column) {
            const size_t i = static_cast<size_t>(row) * box.columns + column;
            if (!all && shown[i] == next[i]) continue;
            // Printing a cell moves the cursor one column on, so a run of changed cells needs one
            // move at its start.
            if (cursor != column) {
                out += "\x1b[";
                appendNumber(out, static_cast<uint32_t>(box.top + row + 1));
                out += ';';
                appendNumber(out, static_cast<uint32_t>(box.left + column + 1));
                out += 'H';
            }
            const Cell cell = next[i];
            // A space shows no foreground, so the foreground is neither sent nor recorded, and the
            // last one sent remains valid for later cells.
            const bool solid = cell.upper == cell.lower;  // a space in the background colour
            const bool newForeground = !solid && foreground != cell.upper;
            const bool newBackground = background != cell.lower;
            if (newForeground || newBackground) {
                out += "\x1b[";
                if (newForeground) appendColour(out, 38, cell.upper, depth);
                if (newForeground && newBackground) out += ';';
                if (newBackground) appendColour(out, 48, cell.lower, depth);
                out += 'm';
                if (newForeground) foreground = cell.upper;
                background = cell.lower;
            }
            out += solid ? " " : "\xe2\x96\x80";  // U+2580 upper half block
            cursor = column + 1;
        }
    }
    // No cell was written, so the opening sequence is taken off again.
    if (out.size() == empty) {
        out.resize(start);
        return;
    }
    // The colour reset is why each call starts with both colours unknown.
    out += "\x1b[0m\x1b[?2026l";
}

}  // namespace pc
