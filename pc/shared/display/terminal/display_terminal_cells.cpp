/*
 * Turns the 320 x 200 screen into terminal text. cellBox places the picture, cellColours turns the
 * palette into terminal colours, sampleCells fills a grid of cells using both, and encodeChanges
 * writes the cells that differ from the grid shown before; encodeBars clears the terminal and
 * blackens what lies outside the box. The same box and depth must go through all the steps, since
 * the cells carry neither. Text is appended to the caller's string, and only nearest256 keeps
 * anything between calls: its table of fixed colours.
 */
#include "display/terminal/display_terminal_cells.h"

#include <algorithm>
#include <cmath>

#include <pc.h>

namespace pc {

CellBox cellBox(int columns, int rows, bool squarePixels) {
    // Picture width over height in half cells: 4:3, or 320:200 = 8:5; a row is two half cells.
    const int across = squarePixels ? 8 : 4;
    const int down = squarePixels ? 5 : 3;
    // A size of zero or less counts as one cell, so the box is never empty and sampleCells can
    // divide by its sides.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // The height is the lesser of the rows there are and what the full width allows; the width
    // follows from it, with down / 2 added to round to nearest. For 80 x 24 at 4:3, h = min(24, 80
    // * 3 / 8 = 30) = 24 and w = (2 * 24 * 4 + 1) / 3 = 64, so left is 8 and top 0.
    const int h = std::max(1, std::min(rows, columns * down / (2 * across)));
    const int w = std::max(1, std::min(columns, (2 * h * across + down / 2) / down));
    return {(columns - w) / 2, (rows - h) / 2, w, h};
}

namespace {

struct Lab {
    double l, a, b;
};

// sRGB (D65) to CIELAB.
Lab toLab(int r8, int g8, int b8) {
    const auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(r8), g = linear(g8), b = linear(b8);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // A straight line replaces the cube root near black; the two meet at kEpsilon.
    const auto f = [](double t) {
        constexpr double kEpsilon = 216.0 / 24389.0;
        constexpr double kKappa = 24389.0 / 27.0;
        return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
    };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// index must be 16 ... 255, since a lower one can make a cube subscript negative. 208 leaves 192,
// which is steps 5, 2 and 0: (255, 135, 0). The greys from 232 on run from 8 to 238.
Rgb888 fixedColour(int index) {
    static constexpr uint8_t kCube[6] = {0, 95, 135, 175, 215, 255};
    if (index < 232) {
        return {kCube[(index - 16) / 36], kCube[(index - 16) / 6 % 6], kCube[(index - 16) % 6]};
    }
    const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
}

}  // namespace

uint8_t nearest256(Rgb888 c) {
    // Built once, on the first call. Entry i holds colour 16 + i, hence the 16 added to the
    // result.
    static const std::array<Lab, 240> fixed = [] {
        std::array<Lab, 240> labs{};
        for (int i = 16; i < 256; ++i) {
            const Rgb888 f = fixedColour(i);
            labs[i - 16] = toLab(f.r, f.g, f.b);
        }
        return labs;
    }();
    const Lab want = toLab(c.r, c.g, c.b);
    int best = 0;
    double bestDistance = 1e300;
    for (int i = 0; i < 240; ++i) {
        const double dl = fixed[i].l - want.l, da = fixed[i].a - want.a, db = fixed[i].b - want.b;
        const double distance = dl * dl + da * da + db * db;
        // Squared distances rank as the distances do, so no root is needed; on a tie the lower
        // index stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(16 + best);
}

CellColours cellColours(const Palette& palette, ColourDepth depth) {
    CellColours colours;
    // Converting each palette entry once here keeps nearest256's search through 240 colours out of
    // the work per cell.
    for (size_t i = 0; i < colours.size(); ++i) {
        const Rgb888 c = toRgb888(palette[i]);
        colours[i] = depth == ColourDepth::kTrueColour
                         ? (CellColour{c.r} << 16) | (CellColour{c.g} << 8) | c.b
                         : nearest256(c);
    }
    return colours;
}

void sampleCells(std::span<const uint8_t> pixels, const CellColours& colours, const CellBox& box,
                 std::vector<Cell>& cells, RowsPerCell rowsPerCell) {
    cells.resize(static_cast<size_t>(box.columns) * box.rows);
    const int halves = 2 * box.rows;
    for (int row = 0; row < box.rows; ++row) {
        // The centre of each half cell, or of the whole cell, in screen rows and columns.
        const int middleY = (2 * row + 1) * kScreenHeight / (2 * box.rows);
        const bool two = rowsPerCell == RowsPerCell::kTwo;
        // A centre is an odd number of half steps, so it stays below the screen's height. With 24
        // rows, row 0 reads screen rows 1 * 200 / 96 = 2 and 3 * 200 / 96 = 6.
        const int upperY = two ? (2 * (2 * row) + 1) * kScreenHeight / (2 * halves) : middleY;
        const int lowerY = two ? (2 * (2 * row + 1) + 1) * kScreenHeight / (2 * halves) : middleY;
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

void appendNumber(std::string& out, uint32_t n) {
    char digits[10];
    int count = 0;
    // Digits come lowest first and are appended backwards. The do-while gives 0 its one digit, and
    // ten places hold any uint32_t.
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0)
        out += digits[--count];
}

// "38;2;r;g;b" or "38;5;n" (48 for the background).
void appendColour(std::string& out, uint32_t layer, CellColour colour, ColourDepth depth) {
    // No escape start or final 'm' is written, so a caller can join two colours in one sequence.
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

void moveTo(std::string& out, int row, int column) {
    // row and column count from 0, the terminal's from 1.
    out += "\x1b[";
    appendNumber(out, static_cast<uint32_t>(row + 1));
    out += ';';
    appendNumber(out, static_cast<uint32_t>(column + 1));
    out += 'H';
}

}  // namespace

void encodeBars(const CellBox& box, int columns, int rows, ColourDepth depth, std::string& out) {
    out += "\x1b[0;";
    // Black: 0x000000, or 16 of the 256 colours (the cube's black; 0 is the terminal's own).
    appendColour(out, 48, depth == ColourDepth::kTrueColour ? 0x000000u : 16u, depth);
    // Erasing fills with that colour where the terminal erases in the current background; spaces
    // then paint the bars on every other terminal. The bottom right cell is left to the erase: a
    // character written there may scroll the screen.
    out += "m\x1b[2J";
    // Paints columns from up to, but not including, to; an empty range, as where the box touches
    // the edge, writes nothing.
    const auto spaces = [&](int row, int from, int to) {
        if (row == rows - 1) to = std::min(to, columns - 1);
        if (from >= to) return;
        moveTo(out, row, from);
        out.append(static_cast<size_t>(to - from), ' ');
    };
    for (int row = 0; row < rows; ++row) {
        if (row < box.top || row >= box.top + box.rows) {
            spaces(row, 0, columns);
        } else {
            spaces(row, 0, box.left);
            spaces(row, box.left + box.columns, columns);
        }
    }
    out += "\x1b[0m";
}

void encodeChanges(const std::vector<Cell>& shown, const std::vector<Cell>& next,
                   const CellBox& box, ColourDepth depth, std::string& out) {
    const size_t start = out.size();
    out += "\x1b[?2026h";
    const size_t empty = out.size();
    // Grids of different sizes cannot be compared, so every cell is drawn; this also covers an
    // empty `shown`.
    const bool all = shown.size() != next.size();
    constexpr int64_t kUnknown = -1;
    // Wider than CellColour, so that -1 equals no colour and the first cell drawn always sets what
    // it needs.
    int64_t foreground = kUnknown;
    int64_t background = kUnknown;
    for (int row = 0; row < box.rows; ++row) {
        int cursor = -1;  // the column the cursor is at in this row, -1 when not known
        for (int column = 0; column < box.columns; ++column) {
            const size_t i = static_cast<size_t>(row) * box.columns + column;
            if (!all && shown[i] == next[i]) continue;
            // Writing a cell moves the cursor one column on, so a run of changed cells needs one
            // move only, at its start.
            if (cursor != column) {
                out += "\x1b[";
                appendNumber(out, static_cast<uint32_t>(box.top + row + 1));
                out += ';';
                appendNumber(out, static_cast<uint32_t>(box.left + column + 1));
                out += 'H';
            }
            const Cell cell = next[i];
            const bool solid = cell.upper == cell.lower;  // a space in the background colour
            // A space shows no foreground, so a solid cell leaves the terminal's foreground, and
            // the record of it, as they were.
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
    // No cell was written: the opening of the synchronized output is taken off again, so the
    // caller sees no new text.
    if (out.size() == empty) {
        out.resize(start);
        return;
    }
    out += "\x1b[0m\x1b[?2026l";
}

}  // namespace pc
