// Standard output and error through INT 21h AH=40h, write to a handle.
#include <cstdio>

#include "output.h"
#include "services.h"

namespace pc::dos {

bool writeBytes(uint16_t handle, const char* data, uint16_t count) {
    if (count == 0) return true;  // a write of 0 bytes would truncate a file at its position
    const Result r = int21(0x4000, handle, count, nearAddress(data));
    return !r.failed && r.ax == count;
}

bool writeText(uint16_t handle, const char* text) {
    uint16_t length = 0;
    while (text[length] != '\0')
        ++length;
    return writeBytes(handle, text, length);
}

void reportLine(const char* const* parts) {
    writeText(kStandardError, "vgafx: ");
    for (; *parts != nullptr; ++parts)
        writeText(kStandardError, *parts);
    writeText(kStandardError, "\r\n");
}

}  // namespace pc::dos

int printf(const char* text) {
    using pc::dos::kStandardOutput;
    using pc::dos::writeBytes;
    int count = 0;
    const char* run = text;  // start of the characters not written yet
    for (const char* p = text;; ++p) {
        const bool percent = p[0] == '%' && p[1] == '%';
        if (*p != '\0' && *p != '\n' && !percent) continue;
        const auto length = static_cast<uint16_t>(p - run);
        if (!writeBytes(kStandardOutput, run, length)) return -1;
        count += length;
        if (*p == '\0') return count;
        if (!(percent ? writeBytes(kStandardOutput, "%", 1)
                      : writeBytes(kStandardOutput, "\r\n", 2))) {
            return -1;
        }
        ++count;
        if (percent) ++p;
        run = p + 1;
    }
}
