// The picture as terminal cells: each cell is an upper half block, its foreground the upper pixel
// and its background the lower one. Pure arithmetic and text, apart from the terminal itself.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/palette.h"

namespace pc {

// Where the picture goes in a terminal of columns x rows cells, in cells. A cell is taken to be
// twice as tall as wide, so a half cell is square; the picture keeps the 4:3 shape of a VGA
// monitor (8:5 with square pixels), as large as fits, centred.
struct CellBox {
    int left;
    int top;
    int columns;
    int rows;
    friend bool operator==(const CellBox&, const CellBox&) = default;
};
CellBox cellBox(int columns, int rows, bool squarePixels);

// The most cells taken from a terminal's size: more than an 8K screen shows in a 4-pixel font;
// past them, sizes are a terminal's mistake and would cost seconds and gigabytes a frame.
inline constexpr int kMostColumns = 2048;
inline constexpr int kMostRows = 1024;

// How colours are written: 24-bit "38;2;r;g;b" or an index of the 256-colour palette.
enum class ColourDepth { kTrueColour, k256 };

// The index of the 256-colour palette (16 ... 255: the 6 x 6 x 6 cube and the grey ramp, whose
// colours are fixed, unlike 0 ... 15) that looks nearest to c: the least distance in CIELAB
// (CIE 1976 delta E). Distances in RGB rank a dark orange nearer to olive and pale tints nearer to
// grey than to the cube's tinted colours, since the eye is far more sensitive to a change of hue
// than RGB's equal steps suggest; CIELAB is built so that equal distances look about equally
// different, and its finer successors change little at the cube's coarse spacing.
uint8_t nearest256(Rgb888 c);

// One colour as the terminal gets it: 0xRRGGBB, or a 256-colour index.
using CellColour = uint32_t;

struct Cell {
    CellColour upper;
    CellColour lower;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The colour the terminal gets for each palette entry.
using CellColours = std::array<CellColour, 256>;
CellColours cellColours(const Palette& palette, ColourDepth depth);

// How many rows of pixels a cell shows: two with the upper half block (foreground above,
// background below), or one, as a space in the background colour, where the terminal's character
// set has no half block.
enum class RowsPerCell { kTwo, kOne };

// Samples the 320 x 200 screen into box.columns x box.rows cells (nearest pixel to the centre of
// each half cell, or of each cell with RowsPerCell::kOne: both halves then get that colour).
void sampleCells(std::span<const uint8_t> pixels, const CellColours& colours, const CellBox& box,
                 std::vector<Cell>& cells, RowsPerCell rows = RowsPerCell::kTwo);

// Appends what clears a columns x rows terminal and paints every cell outside `box` black, so that
// the bars around the picture are black whatever the terminal's own background (a light theme).
void encodeBars(const CellBox& box, int columns, int rows, ColourDepth depth, std::string& out);

// Appends to `out` what turns the screen showing `shown` (empty: nothing known, draw all) into
// `next`, cells of the same box, only where they differ, wrapped in synchronized output.
// Leaves `out` as it was when nothing changed.
void encodeChanges(const std::vector<Cell>& shown, const std::vector<Cell>& next,
                   const CellBox& box, ColourDepth depth, std::string& out);

}  // namespace pc
