// VGAFX_DUMP: the 64000 bytes of the screen, written straight from segment A000h.
#include "output.h"
#include "services.h"

namespace pc::dos {
namespace {

// 64000 still fits the 16-bit count of a DOS write, so one call covers the whole screen.
constexpr uint16_t kScreenBytes = 320 * 200;

// value in decimal, in digits; returns where the digits start.
const char* decimal(uint16_t value, char (&digits)[6]) {
    // Filled from the back: 65535, the largest value, takes five digits and the zero takes the
    // sixth place.
    char* p = digits + sizeof digits;
    *--p = '\0';
    // Tests after the first digit, so that 0 gives "0" and not an empty text.
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return p;
}

const char* errorText(uint16_t code) {
    switch (code) {
        case 3:
            return "path not found";
        case 4:
            return "too many open files";
        case 5:
            return "access denied";
        default:
            return nullptr;
    }
}

void reportFailure(const char* path, const char* why, uint16_t code) {
    char digits[6];
    // The unused last part must be "", since a null pointer would end the list of parts early.
    reportProblem("cannot write VGAFX_DUMP=\"", path, "\": ", why != nullptr ? why : "DOS error ",
                  why != nullptr ? "" : decimal(code, digits));
}

}  // namespace

bool writeDump(const char* path) {
    const Result created = int21(0x3C00, 0, 0, nearAddress(path));  // create, no attributes
    if (created.failed) {
        reportFailure(path, errorText(created.ax), created.ax);
        return false;
    }
    const uint16_t handle = created.ax;
    const Result written = writeFar(handle, kVideoSegment, 0, kScreenBytes);
    // Closed before either result is looked at, so a failed write does not leave the handle open.
    const Result closed = int21(0x3E00, handle);
    // DOS reports a full disk as a short count without the carry flag.
    if (written.failed || closed.failed || written.ax != kScreenBytes) {
        int21(0x4100, 0, 0, nearAddress(path));  // delete the partial file
        const uint16_t code = written.failed ? written.ax : closed.ax;
        const bool full = !written.failed && !closed.failed;
        reportFailure(path, full ? "the disk is full" : errorText(code), code);
        return false;
    }
    return true;
}

}  // namespace pc::dos
