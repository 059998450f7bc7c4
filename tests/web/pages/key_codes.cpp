// A program for the page's keys as getch() gives them: it prints the codes of the next four
// getch() calls (an extended key gives 0, then its scan code), one a line, and ends.
#include <conio.h>

#include <cstdio>

#include "vgafx.h"

int main() {
    initVgafx();
    int codes[4] = {};
    for (int& code : codes)
        code = getch();
    closeVgafx();
    for (const int code : codes)
        printf("%d\n", code);
    return 0;
}
