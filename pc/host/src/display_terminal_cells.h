// The picture as terminal cells: each cell is an upper half block, its foreground the upper pixel
// and its background the lower one. Pure arithmetic and text, apart from the terminal itself.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "palette.h"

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

// How colours are written: 24-bit "38;2;r;g;b" or an index of the 256-colour palette.
enum class ColourDepth { kTrueColour, k256 };

// The index of the 256-colour palette (16 ... 255: the 6 x 6 x 6 cube and the grey ramp, whose
// colours are fixed, unlike 0 ... 15) nearest to c.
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

// Samples the 320 x 200 screen into box.columns x box.rows cells (nearest pixel to each half
// cell's centre).
void sampleCells(std::span<const uint8_t> pixels, const CellColours& colours, const CellBox& box,
                 std::vector<Cell>& cells);

// Appends to `out` what turns the screen showing `shown` (empty: nothing known, draw all) into
// `next`, cells of the same box, only where they differ, wrapped in synchronized output.
// Leaves `out` as it was when nothing changed.
void encodeChanges(const std::vector<Cell>& shown, const std::vector<Cell>& next,
                   const CellBox& box, ColourDepth depth, std::string& out);

}  // namespace pc
