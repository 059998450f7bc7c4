#include "display/terminal/held_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <initializer_list>

#include "display/terminal/write_until.h"

namespace pc::terminal {
namespace {

int held = -1;        // the memory file, O_APPEND
int realStdout = -1;  // the streams' own descriptors while they are held, or -1
int realStderr = -1;  // when that stream is not held
uint64_t droppedBytes = 0;
uint64_t droppedLines = 0;

void count(const char* bytes, size_t length) {
    droppedBytes += length;
    for (size_t i = 0; i < length; ++i)
        droppedLines += bytes[i] == '\n' ? 1 : 0;
}

// Counts the bytes of the memory file from `from` to its end as left out.
void countFrom(off_t from) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = pread(held, buffer, sizeof buffer, from);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        count(buffer, static_cast<size_t>(n));
        from += n;
    }
}

// Where to cut the memory file so that it keeps at most kHeldBytes: after the last whole line
// within them, or at kHeldBytes when the last 4 KB hold no line's end.
off_t cutPoint() {
    char buffer[4096];
    const off_t start = static_cast<off_t>(kHeldBytes - sizeof buffer);
    const ssize_t n = pread(held, buffer, sizeof buffer, start);
    for (ssize_t i = n - 1; i >= 0; --i) {
        if (buffer[i] == '\n') return start + i + 1;
    }
    return static_cast<off_t>(kHeldBytes);
}

// "vgafx: N more lines (M bytes) ...", put together without the allocator.
void appendNumber(char*& at, uint64_t n) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0)
        *at++ = digits[--count];
}

void appendText(char*& at, const char* text) {
    while (*text != '\0')
        *at++ = *text++;
}

void sayDropped(int fd, long deadline) {
    if (droppedBytes == 0) return;
    char line[256];
    char* at = line;
    appendText(at, "vgafx: ");
    appendNumber(at, droppedLines);
    appendText(at, " more lines (");
    appendNumber(at, droppedBytes);
    appendText(at,
               " bytes) written while the picture was shown are left out (at most 1 MB is "
               "held)\n");
    writeUntil(fd, line, static_cast<size_t>(at - line), deadline);
    droppedBytes = droppedLines = 0;
}

}  // namespace

void prepareHeldOutput(bool drawingOnStdout) {
    struct stat out {};
    struct stat err {};
    const bool stderrToo = fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &err) == 0 &&
                           S_ISCHR(out.st_mode) && S_ISCHR(err.st_mode) &&
                           out.st_rdev == err.st_rdev;
    if (drawingOnStdout && !stderrToo) return;
    held = memfd_create("vgafx-held-lines", MFD_CLOEXEC);
    if (held < 0) return;
    if (fcntl(held, F_SETFL, fcntl(held, F_GETFL) | O_APPEND) != 0) {
        closeHeldOutput();
        return;
    }
    if (!drawingOnStdout) realStdout = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (stderrToo) realStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (realStdout < 0 && realStderr < 0) closeHeldOutput();
}

void holdOutput() {
    if (held < 0) return;
    if (realStdout >= 0) dup2(held, STDOUT_FILENO);
    if (realStderr >= 0) dup2(held, STDERR_FILENO);
}

void releaseOutput(long deadline) {
    if (held < 0) return;
    const int savedErrno = errno;
    if (realStdout >= 0) dup2(realStdout, STDOUT_FILENO);
    if (realStderr >= 0) dup2(realStderr, STDERR_FILENO);
    // Both streams held are the same terminal, and the file has them in the order written.
    const int to = realStdout >= 0 ? STDOUT_FILENO : STDERR_FILENO;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        const ssize_t n = pread(held, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size_t shown = static_cast<size_t>(n);
        if (static_cast<size_t>(at) + shown > kHeldBytes) {
            // Up to the last whole line within the bound; the rest is counted.
            shown = static_cast<size_t>(at) < kHeldBytes ? kHeldBytes - static_cast<size_t>(at) : 0;
            while (shown > 0 && buffer[shown - 1] != '\n')
                --shown;
            writeUntil(to, buffer, shown, deadline);
            count(buffer + shown, static_cast<size_t>(n) - shown);
            countFrom(at + n);
            break;
        }
        writeUntil(to, buffer, shown, deadline);
        at += n;
    }
    sayDropped(to, deadline);
    if (ftruncate(held, 0) != 0) {
        // What was written out would be written again at the next release: hold no more.
        closeHeldOutput();
    }
    errno = savedErrno;
}

void boundHeldOutput() {
    struct stat st {};
    if (held < 0 || fstat(held, &st) != 0 || static_cast<size_t>(st.st_size) <= kHeldBytes) return;
    const off_t cut = cutPoint();
    countFrom(cut);
    if (ftruncate(held, cut) != 0) return;
}

void closeHeldOutput() {
    for (int* fd : {&held, &realStdout, &realStderr}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

}  // namespace pc::terminal
