// PRINTF.COM: the DOS PC's printf of fixed texts. The texts go to standard output, which the
// test redirects and compares with printf_expected.txt; after them, one line says whether every
// return value was the number of characters of the text ("\n" and "%%" counting one each).
#include <cstdio>

namespace {

struct Text {
    const char* text;
    int characters;
};

const Text kTexts[] = {
    {"plain text, no line end", 23},
    {"\n", 1},
    {"two\nlines\n", 10},
    {"", 0},
    {"100%% sure\n", 10},
    {"%d and % stay as they are\n", 26},
    {"\n\n", 2},
};

}  // namespace

int main() {
    bool ok = true;
    for (const Text& t : kTexts) {
        if (printf(t.text) != t.characters) ok = false;
    }
    printf(ok ? "return values: ok\n" : "return values: FAIL\n");
    return ok ? 0 : 1;
}
