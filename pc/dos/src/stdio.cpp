// Standard output through INT 21h AH=40h, write to a handle: the characters of one call are
// gathered in a buffer, with each "\n" as CR LF so that redirected output is a DOS text file,
// and written when it is full and when the call ends.
#include <cstdio>

#include "output.h"
#include "services.h"

namespace pc::dos {

bool writeBytes(uint16_t handle, const char* data, uint16_t count) {
    if (count == 0) return true;  // a write of 0 bytes would truncate a file at its position
    uint16_t error = 0;
    const uint16_t written = int21(0x4000, handle, count, nearAddress(data), error);
    return error == 0 && written == count;
}

namespace {

struct StandardOutput {
    char bytes[128];
    uint16_t length;
    bool failed;  // since the call began
};

StandardOutput out;

void flush() {
    if (!writeBytes(kStandardOutput, out.bytes, out.length)) out.failed = true;
    out.length = 0;
}

void putByte(char c) {
    if (out.length == sizeof out.bytes) flush();
    out.bytes[out.length++] = c;
}

void put(char c) {
    if (c == '\n') putByte('\r');
    putByte(c);
}

// Ends a call that put count characters: its result, or -1 when DOS reported an error or a short
// write (a full disk).
int finish(int count) {
    flush();
    const bool failed = out.failed;
    out.failed = false;
    return failed ? -1 : count;
}

}  // namespace
}  // namespace pc::dos

int printf(const char* text) {
    int count = 0;
    for (; *text != '\0'; ++text, ++count) {
        if (text[0] == '%' && text[1] == '%') ++text;
        pc::dos::put(*text);
    }
    return pc::dos::finish(count);
}
