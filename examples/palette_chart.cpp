// Palette chart: shows all 256 colours of mode 13h at once, as a 16 x 16 grid of filled bars,
// and waits for a key.
//
// Layout (320 x 200 pixels, x to the right, y downwards):
//   - colour index i sits in grid column i % 16 and grid row i / 16, so each row of the chart
//     is one block of 16 consecutive indices (row 0: the 16 text-mode colours, row 1: the grey
//     ramp, rows 2 ... 15: the hue rings of the default palette);
//   - each cell is 20 pixels wide and 12 tall; 16 cells fill the 320 columns and 16 rows fill
//     192 of the 200 rows, so the grid starts at row 4, with 4 empty rows above and below;
//   - a cell is a grey outline on its own border and a bar of its colour inside it.
#include <conio.h>  // kbhit()

#include <cstdint>

#include "vgafx.h"

namespace {

constexpr int16_t kCellWidth = 20;
constexpr int16_t kCellHeight = 12;
constexpr int16_t kTop = 4;           // (200 - 16 * 12) / 2
constexpr uint8_t kOutlineColor = 7;  // light grey in the default palette

void drawCell(uint8_t index) {
    const auto x = static_cast<int16_t>((index % 16) * kCellWidth);
    const auto y = static_cast<int16_t>(kTop + (index / 16) * kCellHeight);
    // drawRect paints width + 1 by height + 1 pixels, so 19 by 11 covers the 20 by 12 cell's
    // border: columns x ... x + 19 and rows y ... y + 11.
    drawRect(x, y, kCellWidth - 1, kCellHeight - 1, kOutlineColor);
    // drawBar paints exactly width by height pixels: the 18 by 10 inside of the outline.
    drawBar(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), kCellWidth - 2,
            kCellHeight - 2, index);
}

}  // namespace

int main() {
    initVgafx();  // mode 13h: a black screen in the default palette
    for (int index = 0; index < 256; ++index)
        drawCell(static_cast<uint8_t>(index));
    // The picture is complete; polling the keyboard is what lets the display show it.
    while (!kbhit()) {
    }
    closeVgafx();  // back to the text mode
    return 0;
}
