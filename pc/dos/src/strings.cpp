// The string routines of <cstring>.
#include <cstring>

extern "C" {

size_t strlen(const char* text) {
    const char* end = text;
    while (*end != '\0')
        ++end;
    return static_cast<size_t>(end - text);
}

char* strcpy(char* destination, const char* source) {
    char* d = destination;
    // The terminating zero is copied before it ends the loop, so destination needs strlen(source)
    // + 1 bytes.
    while ((*d++ = *source++) != '\0') {
    }
    return destination;
}

int strcmp(const char* a, const char* b) {
    // Unsigned, so that byte 80h sorts after 7Fh.
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    // A shorter b also stops the loop, as its zero differs from *x.
    for (; *x != '\0' && *x == *y; ++x, ++y) {
    }
    return *x - *y;
}

}  // extern "C"
