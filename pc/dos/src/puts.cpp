// puts and putchar: a text and a line end, one character.
#include <cstdio>

#include "standard_output.h"

int puts(const char* text) {
    for (; *text != '\0'; ++text)
        pc::dos::put(*text);
    pc::dos::put('\n');
    return pc::dos::finish(0);
}

int putchar(int character) {
    const auto c = static_cast<unsigned char>(character);
    pc::dos::put(static_cast<char>(c));
    return pc::dos::finish(c);
}
