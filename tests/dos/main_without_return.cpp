// The README's first program, as a user types it: main ends without a return statement, which
// C++ takes as "return 0" for main. It draws, waits for a key and goes back to text mode.
#include <conio.h>

#include "vgafx.h"

int main() {
    initVgafx();
    drawBar(100, 60, 120, 80, 1);
    drawRect(99, 59, 121, 81, 15);
    drawCircle(160, 100, 30, 14);
    drawLine(0, 0, 319, 199, 12);
    while (!kbhit()) {
    }
    closeVgafx();
}
