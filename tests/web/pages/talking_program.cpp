// A program for the page's text console: it prints before, during and after mode 13h, more rows
// than the console has and a row wider than it, and ends on a line without a newline.
#include <conio.h>

#include <cstdio>

#include "vgafx.h"

int main() {
    printf("before the mode\n");
    initVgafx();
    printf("printed in mode 13h\n");
    drawBar(0, 0, 320, 200, 1);
    while (!kbhit()) {
    }
    closeVgafx();
    for (int i = 1; i <= 30; ++i)
        printf("line %d\n", i);
    for (int i = 0; i < 100; ++i)
        putchar('x');
    printf("\nafter the mode, no newline");
    return 0;
}
