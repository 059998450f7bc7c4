// Key viewer: shows, for every key pressed, what the two ways of reading the keyboard give. The
// BIOS keyboard service INT 16h AH=01h looks at the key waiting without taking it (AH its scan
// code, AL its ASCII code); getch() then takes it, giving its ASCII code, or 0 and then the scan
// code for a key that has none (arrows, F1 ... F10, Home, ...). The newest line flashes while
// the DAC fades one colour register, and the next key is taken once it has faded. Esc ends the
// program, which then prints every key it saw.
//
// The text is drawn in mode 13h with a font of 3 x 5 pixels, doubled.
#include <conio.h>   // kbhit(), getch(), inp(), outp()
#include <dos.h>     // union REGS, int86()
#include <stdio.h>   // printf(), sprintf()
#include <string.h>  // memset()

#include <cstdint>

#include "vgafx.h"

namespace {

// Each glyph is five rows of three pixels, top row first: one octal digit a row, 4 the left
// pixel, 1 the right one.
uint16_t glyph(char c) {
    static constexpr uint16_t kDigits[10] = {075557, 026227, 071747, 071317, 055711,
                                             074717, 074757, 071122, 075757, 075717};
    static constexpr uint16_t kLetters[26] = {
        025755, 065656, 034443, 065556, 074647, 074644, 034553, 055755, 072227,
        011152, 055655, 044447, 057755, 065555, 025552, 065644, 025563, 065655,
        034216, 072222, 055557, 055552, 055775, 055255, 055222, 071247};
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
    switch (c) {
        case ':':
            return 002020;
        case '-':
            return 000700;
        case '=':
            return 007070;
        case '+':
            return 002720;
        case '(':
            return 012221;
        case ')':
            return 042224;
        case '.':
            return 000002;
        case ',':
            return 000024;
        case '/':
            return 011244;
        case '\'':
            return 022000;
        case ' ':
            return 0;
        default:
            return 077777;  // a block for what the font lacks
    }
}

constexpr int16_t kScale = 2;
constexpr int16_t kAdvance = 4 * kScale;  // 40 characters a line
constexpr int16_t kLineHeight = 7 * kScale;

void drawText(int16_t column, int16_t line, const char* text, uint8_t color) {
    const auto top = static_cast<int16_t>(4 + line * kLineHeight);
    for (auto x = static_cast<int16_t>(column * kAdvance); *text != '\0'; ++text) {
        const uint16_t bits = glyph(*text);
        for (int16_t row = 0; row < 5; ++row) {
            for (int16_t col = 0; col < 3; ++col) {
                if (bits >> (14 - 3 * row - col) & 1)
                    drawBar(static_cast<int16_t>(x + col * kScale),
                            static_cast<int16_t>(top + row * kScale), kScale, kScale, color);
            }
        }
        x = static_cast<int16_t>(x + kAdvance);
    }
}

// What one key gave.
struct Seen {
    uint16_t biosWord;  // INT 16h AH=01h: AX
    int first;          // getch()
    int second;         // getch() again when the first was 0, else -1
};

// A name a person recognises: the character, or the key's name.
void nameKey(const Seen& k, char (&name)[16]) {
    static constexpr const char* kNames[] = {"HOME", "UP",  "PGUP", "",     "LEFT", "",   "RIGHT",
                                             "",     "END", "DOWN", "PGDN", "INS",  "DEL"};
    if (k.first == 27) {
        sprintf(name, "ESC");
    } else if (k.first == 13) {
        sprintf(name, "ENTER");
    } else if (k.first == 8) {
        sprintf(name, "BKSP");
    } else if (k.first == 9) {
        sprintf(name, "TAB");
    } else if (k.first == ' ') {
        sprintf(name, "SPACE");
    } else if (k.first >= 1 && k.first <= 26) {
        sprintf(name, "CTRL+%c", 'A' + k.first - 1);
    } else if (k.first > ' ' && k.first < 127) {
        sprintf(name, "'%c'", k.first);
    } else if (k.first == 0 && k.second >= 59 && k.second <= 68) {
        sprintf(name, "F%d", k.second - 58);
    } else if (k.first == 0 && k.second >= 71 && k.second <= 83 && kNames[k.second - 71][0]) {
        sprintf(name, "%s", kNames[k.second - 71]);
    } else {
        sprintf(name, "?");
    }
}

// INT 16h AH=01h: whether a key waits (zero flag clear, bit 6 of the flags) and its word.
bool peekKey(uint16_t& word) {
    union REGS r;
    memset(&r, 0, sizeof r);
    r.h.ah = 0x01;
    int86(0x16, &r, &r);
    word = r.x.ax;
    return (r.x.flags & 0x40) == 0;
}

constexpr int kShownLines = 11;
constexpr int kKept = 64;
constexpr uint8_t kTextColor = 7;
constexpr uint8_t kTitleColor = 14;
constexpr uint8_t kFlashColor = 250;  // its register fades from white to grey
constexpr int kFlashFrames = 16;

Seen seen[kKept];
int seenCount = 0;

void describe(const Seen& k, char (&line)[64]) {
    char name[16];
    nameKey(k, name);
    char codes[24];
    if (k.second >= 0)
        sprintf(codes, "%d %d", k.first, k.second);
    else
        sprintf(codes, "%d", k.first);
    sprintf(line, "%-7s %-8s %04X", name, codes, k.biosWord);
}

void drawList() {
    drawBar(0, 2 * kLineHeight, 320, 200 - 2 * kLineHeight, 0);
    const int first = seenCount > kShownLines ? seenCount - kShownLines : 0;
    for (int i = first; i < seenCount; ++i) {
        char line[64];
        describe(seen[i % kKept], line);
        const bool newest = i == seenCount - 1;
        drawText(1, static_cast<int16_t>(3 + i - first), line, newest ? kFlashColor : kTextColor);
    }
}

void setFlash(int step) {
    // White (63) to the grey of colour 7 (42) over the flash.
    const auto level = static_cast<uint8_t>(63 - (63 - 42) * step / kFlashFrames);
    outp(0x3C8, kFlashColor);
    outp(0x3C9, level);
    outp(0x3C9, level);
    outp(0x3C9, level);
}

void waitRetrace() {
    while (inp(0x3DA) & 8) {
    }
    while (!(inp(0x3DA) & 8)) {
    }
}

}  // namespace

int main() {
    initVgafx();
    drawText(1, 0, "KEY VIEWER - ESC LEAVES", kTitleColor);
    drawText(1, 1, "KEY     GETCH    INT 16H AX", kTitleColor);
    setFlash(kFlashFrames);
    int flash = kFlashFrames;
    for (;;) {
        waitRetrace();
        const bool keyWaiting = kbhit() != 0;
        if (flash < kFlashFrames) {
            setFlash(++flash);
            continue;
        }
        if (!keyWaiting) continue;
        Seen k{0, 0, -1};
        peekKey(k.biosWord);
        k.first = getch();
        if (k.first == 0) k.second = getch();
        seen[seenCount % kKept] = k;
        ++seenCount;
        drawList();
        flash = 0;
        setFlash(flash);
        if (k.first == 27) break;
    }
    closeVgafx();
    const int first = seenCount > kKept ? seenCount - kKept : 0;
    printf("KEYVIEW: %d keys\n", seenCount);
    for (int i = first; i < seenCount; ++i) {
        char line[64];
        describe(seen[i % kKept], line);
        printf("%s\n", line);
    }
    return 0;
}
