#include "display_terminal_cells.h"

#include <algorithm>
#include <cstdio>

#include <pc.h>

namespace pc {

CellBox cellBox(int columns, int rows, bool squarePixels) {
    // Picture width over height in half cells: 4:3, or 320:200 = 8:5; a row is two half cells.
    const int across = squarePixels ? 8 : 4;
    const int down = squarePixels ? 5 : 3;
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    const int h = std::max(1, std::min(rows, columns * down / (2 * across)));
    const int w = std::max(1, std::min(columns, (2 * h * across + down / 2) / down));
    return {(columns - w) / 2, (rows - h) / 2, w, h};
}

uint8_t nearest256(Rgb888 c) {
    static constexpr uint8_t kCube[6] = {0, 95, 135, 175, 215, 255};
    int best = 16;
    int bestDistance = 1 << 30;
    for (int i = 16; i < 256; ++i) {
        int r, g, b;
        if (i < 232) {
            r = kCube[(i - 16) / 36];
            g = kCube[(i - 16) / 6 % 6];
            b = kCube[(i - 16) % 6];
        } else {
            r = g = b = 8 + 10 * (i - 232);
        }
        const int distance = (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

void sampleCells(std::span<const uint8_t> pixels, const Palette& palette, ColourDepth depth,
                 const CellBox& box, std::vector<Cell>& cells) {
    CellColour colours[256];
    for (int i = 0; i < 256; ++i) {
        const Rgb888 c = toRgb888(palette[i]);
        colours[i] = depth == ColourDepth::kTrueColour
                         ? (CellColour{c.r} << 16) | (CellColour{c.g} << 8) | c.b
                         : nearest256(c);
    }
    cells.resize(static_cast<size_t>(box.columns) * box.rows);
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

void appendColour(std::string& out, int layer, CellColour colour, ColourDepth depth) {
    char text[40];
    if (depth == ColourDepth::kTrueColour) {
        std::snprintf(text, sizeof text, "%d;2;%u;%u;%u", layer, (colour >> 16) & 0xFFu,
                      (colour >> 8) & 0xFFu, colour & 0xFFu);
    } else {
        std::snprintf(text, sizeof text, "%d;5;%u", layer, colour & 0xFFu);
    }
    out += text;
}

}  // namespace

void encodeChanges(const std::vector<Cell>& shown, const std::vector<Cell>& next,
                   const CellBox& box, ColourDepth depth, std::string& out) {
    const size_t start = out.size();
    out += "\x1b[?2026h";
    const size_t empty = out.size();
    const bool all = shown.size() != next.size();
    constexpr int64_t kUnknown = -1;
    int64_t foreground = kUnknown;
    int64_t background = kUnknown;
    for (int row = 0; row < box.rows; ++row) {
        int cursor = -1;  // the column the cursor is at in this row, -1 when not known
        for (int column = 0; column < box.columns; ++column) {
            const size_t i = static_cast<size_t>(row) * box.columns + column;
            if (!all && shown[i] == next[i]) continue;
            if (cursor != column) {
                char move[32];
                std::snprintf(move, sizeof move, "\x1b[%d;%dH", box.top + row + 1,
                              box.left + column + 1);
                out += move;
            }
            const Cell cell = next[i];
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
    if (out.size() == empty) {
        out.resize(start);
        return;
    }
    out += "\x1b[0m\x1b[?2026l";
}

}  // namespace pc
