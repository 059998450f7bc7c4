// Standard output and the PC's other writes through INT 21h AH=40h, write to a handle.
#include "standard_output.h"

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

}  // namespace

void put(char c) {
    if (c == '\n') put('\r');
    if (out.length == sizeof out.bytes) flush();
    out.bytes[out.length++] = c;
}

int finish(int count) {
    flush();
    const bool failed = out.failed;
    out.failed = false;
    return failed ? -1 : count;
}

}  // namespace pc::dos
