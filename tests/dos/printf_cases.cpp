// PRINTF.COM and its host twin: the C library's output and string routines, one line per case.
// Built for DOS and for the host from this one source, the two outputs must be the same bytes
// (the DOS one with CR LF line ends); the values chosen mean the same where long is 32 bits
// (DOS) and where it is 64 (the host). The program ends through exit(3) from inside a call.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

char buffer[160];

// One case of a format with its arguments: printf's output and count, then sprintf's text and
// count (so that a conversion goes through both ways of writing).
#define FORMAT_CASE(...)                                                    \
    do {                                                                    \
        const int printed = printf(__VA_ARGS__);                            \
        const int stored = sprintf(buffer, __VA_ARGS__);                    \
        printf(" | printf %d, sprintf %d [%s]\n", printed, stored, buffer); \
    } while (0)

void formats() {
    FORMAT_CASE("%d", 0);
    FORMAT_CASE("%d", 42);
    FORMAT_CASE("%d", -42);
    FORMAT_CASE("%d", INT32_MAX);
    FORMAT_CASE("%d", INT32_MIN);
    FORMAT_CASE("%i", -7);
    FORMAT_CASE("%u", 0u);
    FORMAT_CASE("%u", UINT32_MAX);
    FORMAT_CASE("%x", 0u);
    FORMAT_CASE("%x", 255u);
    FORMAT_CASE("%x", 0xDEADBEEFu);
    FORMAT_CASE("%X", 0xDEADBEEFu);
    FORMAT_CASE("%c", 'A');
    FORMAT_CASE("[%c]", ' ');
    FORMAT_CASE("%s", "text");
    FORMAT_CASE("[%s]", "");
    FORMAT_CASE("[%5d]", 42);
    FORMAT_CASE("[%-5d]", 42);
    FORMAT_CASE("[%05d]", 42);
    FORMAT_CASE("[%05d]", -42);
    FORMAT_CASE("[%-6d]", -42);
    FORMAT_CASE("[%6d]", -42);
    FORMAT_CASE("[%2d]", 12345);
    FORMAT_CASE("[%1d]", 0);
    FORMAT_CASE("[%8x]", 0xBEEFu);
    FORMAT_CASE("[%08X]", 0xBEEFu);
    FORMAT_CASE("[%-8x]", 0xBEEFu);
    FORMAT_CASE("[%012u]", 4000000000u);
    FORMAT_CASE("[%10s]", "abc");
    FORMAT_CASE("[%-10s]", "abc");
    FORMAT_CASE("[%2s]", "abcdef");
    FORMAT_CASE("[%3c]", 'x');
    FORMAT_CASE("[%-3c]", 'x');
    FORMAT_CASE("%ld", -123456789L);
    FORMAT_CASE("%li", 7L);
    FORMAT_CASE("%lu", 4000000000UL);
    FORMAT_CASE("%lx", 0xCAFEF00DUL);
    FORMAT_CASE("[%08lX]", 0xABCUL);
    FORMAT_CASE("[%-12ld]", -2147483647L);
    FORMAT_CASE("100%%");
    FORMAT_CASE("%d%%", 50);
    FORMAT_CASE("%d + %d = %d", 2, 3, 5);
    FORMAT_CASE("%s has %u bytes, %c%c", "file", 64000u, 'o', 'k');
    FORMAT_CASE("[%40s]", "a field wider than most");
    FORMAT_CASE("two\nlines");
    printf("fixed text: \"%%\" once, plain\n");
    std::printf("std::printf and std::strlen: %u\n", static_cast<unsigned>(std::strlen("four")));
}

int sign(int value) {
    return (value > 0) - (value < 0);
}

void routines() {
    puts("puts: a line");
    puts("");
    putchar('p');
    putchar('c');
    putchar('\n');
    const char* numbers[] = {"42",  "  -17",        "+8", "12abc",
                             "abc", "\t\n\v\f\r 5", "-0", "2147483647"};
    for (unsigned i = 0; i < sizeof numbers / sizeof numbers[0]; ++i)
        printf("atoi, case %u: %d\n", i, atoi(numbers[i]));
    printf("abs: %d %d %d\n", abs(-5), abs(5), abs(0));
    printf("strlen: %u %u\n", static_cast<unsigned>(strlen("hello")),
           static_cast<unsigned>(strlen("")));
    char copy[16];
    const bool returnsDestination = strcpy(copy, "copied") == copy;
    printf("strcpy: [%s], returns its destination: %s\n", copy, returnsDestination ? "yes" : "no");
    const char* pairs[][2] = {{"abc", "abd"}, {"abc", "abc"}, {"b", "a"},
                              {"ab", "abc"},  {"\xFF", "a"},  {"", ""}};
    for (const auto& pair : pairs)
        printf("strcmp sign: %d\n", sign(strcmp(pair[0], pair[1])));
    char bytes[12];
    memset(bytes, '.', sizeof bytes - 1);
    bytes[sizeof bytes - 1] = '\0';
    memcpy(bytes, "abc", 3);
    printf("memset, memcpy: [%s]\n", bytes);
    memmove(bytes + 2, bytes, 5);  // overlapping, to a higher address
    printf("memmove up: [%s]\n", bytes);
    memmove(bytes, bytes + 3, 6);  // overlapping, to a lower address
    printf("memmove down: [%s]\n", bytes);
}

void randomNumbers() {
    int first[3];
    for (int& value : first)
        value = rand();
    bool inRange = true;
    int seven[5];
    srand(7);
    for (int& value : seven) {
        value = rand();
        inRange = inRange && value >= 0 && value <= RAND_MAX;
    }
    srand(7);
    bool repeats = true;
    for (int value : seven)
        repeats = repeats && rand() == value;
    srand(1);
    bool seedOneIsTheStart = true;
    for (int value : first)
        seedOneIsTheStart = seedOneIsTheStart && rand() == value;
    printf("rand: within 0 ... RAND_MAX %s, srand repeats %s, seed 1 is the start %s\n",
           inRange ? "ok" : "FAIL", repeats ? "ok" : "FAIL", seedOneIsTheStart ? "ok" : "FAIL");
}

[[noreturn]] void end() {
    printf("exit(3) from inside a call\n");
    exit(3);
}

}  // namespace

int main() {
    formats();
    routines();
    randomNumbers();
    end();
}
