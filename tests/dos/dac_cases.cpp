// The DAC's rules as a program sees them through ports 3C7h, 3C8h and 3C9h and through INT 10h
// AX=1010h / 1015h, one line of what it read back for each case. Built for DOS and for the host:
// in DOSBox the VGA answers, so the two outputs agree only where the host's DAC follows it.
#include <conio.h>
#include <dos.h>
#include <stdio.h>
#include <string.h>

#include "vgafx.h"

namespace {

char lines[2048];
int used = 0;

// Appends "name: " and the count bytes read back in hexadecimal, as one line.
void note(const char* name, const int* values, int count) {
    used += sprintf(lines + used, "%s:", name);
    for (int i = 0; i < count; ++i)
        used += sprintf(lines + used, " %02X", values[i]);
    used += sprintf(lines + used, "\n");
}

void readBack(int index, int* values, int count) {
    outp(0x3C7, index);
    for (int i = 0; i < count; ++i)
        values[i] = inp(0x3C9);
}

void write(int index, const int* values, int count) {
    outp(0x3C8, index);
    for (int i = 0; i < count; ++i)
        outp(0x3C9, values[i]);
}

}  // namespace

int main() {
    initVgafx();
    int got[6];

    const int wide[3] = {0xFF, 0x40, 0xC1};
    write(5, wide, 3);
    readBack(5, got, 3);
    note("only the low 6 bits are kept", got, 3);

    const int two[6] = {1, 2, 3, 4, 5, 6};
    write(10, two, 6);
    readBack(10, got, 6);
    note("the write index moves on after blue", got, 6);

    const int wrap[6] = {7, 8, 9, 10, 11, 12};
    write(255, wrap, 6);
    readBack(255, got, 6);
    note("255 wraps to 0 for writes and reads", got, 6);

    outp(0x3C8, 77);
    got[0] = inp(0x3C8);
    got[1] = inp(0x3C7) & 3;
    outp(0x3C7, 78);
    got[2] = inp(0x3C7) & 3;
    note("3C8h reads the write index, 3C7h the state", got, 3);

    const int part[3] = {20, 21, 22};
    write(30, part, 3);
    outp(0x3C7, 30);
    got[0] = inp(0x3C9);
    outp(0x3C8, 31);  // a new write index starts again at red
    outp(0x3C9, 33);
    outp(0x3C9, 34);
    outp(0x3C9, 35);
    readBack(31, got + 1, 3);
    note("setting an index starts again at red", got, 4);

    union REGS r;
    memset(&r, 0, sizeof r);
    r.x.ax = 0x1010;  // set register BX: DH red, CH green, CL blue
    r.x.bx = 40;
    r.h.dh = 41;
    r.h.ch = 42;
    r.h.cl = 43;
    int86(0x10, &r, &r);
    readBack(40, got, 3);
    note("INT 10h AX=1010h sets what the ports read", got, 3);

    const int viaPorts[3] = {50, 51, 52};
    write(41, viaPorts, 3);
    memset(&r, 0, sizeof r);
    r.x.ax = 0x1015;  // read register BL into DH, CH, CL
    r.h.bl = 41;
    int86(0x10, &r, &r);
    got[0] = r.h.dh;
    got[1] = r.h.ch;
    got[2] = r.h.cl;
    note("INT 10h AX=1015h reads what the ports set", got, 3);

    memset(&r, 0, sizeof r);
    r.h.ah = 0x0F;  // the current mode in AL, columns in AH
    int86(0x10, &r, &r);
    got[0] = r.h.al;
    got[1] = r.h.ah;
    note("INT 10h AH=0Fh: mode and columns", got, 2);

    closeVgafx();
    printf("%s", lines);
    return 0;
}
