// Checks a 64000-byte screen dump against the palette chart's layout: a 16 x 16 grid of 20 x 12
// cells from row 4 down, each a grey (7) border around the cell's own colour index, black above
// and below the grid. Prints the first few wrong pixels and fails when there are any.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint8_t expectedPixel(int x, int y) {
    if (y < 4 || y >= 196) return 0;
    const int column = x / 20;
    const int row = (y - 4) / 12;
    const int cx = x % 20;
    const int cy = (y - 4) % 12;
    if (cx == 0 || cx == 19 || cy == 0 || cy == 11) return 7;
    return static_cast<uint8_t>(row * 16 + column);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_chart DUMP\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> screen((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    if (screen.size() != 64000) {
        std::fprintf(stderr, "%s: %zu bytes, not a 64000-byte screen\n", argv[1], screen.size());
        return 1;
    }
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t want = expectedPixel(x, y);
            const uint8_t got = screen[static_cast<size_t>(y * 320 + x)];
            if (got == want) continue;
            if (++wrong <= 5)
                std::fprintf(stderr, "pixel (%d, %d): %d, expected %d\n", x, y, got, want);
        }
    }
    if (wrong > 0) {
        std::fprintf(stderr, "%s: %d pixels differ from the chart\n", argv[1], wrong);
        return 1;
    }
    std::printf("%s: the chart is exact\n", argv[1]);
    return 0;
}
