// Completing a recording when Ctrl+C, Ctrl+Break or a closed console ends the program: a console
// control handler, which Windows runs on a thread of its own while the program's thread runs on.
// A lock keeps it from cutting into a write of the recording.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>

#include "files/file_replace.h"
#include "files/wide_text.h"
#include "platform.h"
#include "signals/recording_lock.h"

namespace pc {
namespace {

// What the handler needs, made when the recording is armed: it allocates nothing itself.
struct Armed {
    int fd = -1;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool ownFile = false;
    std::wstring temporary;
    std::wstring target;
};

std::recursive_mutex& writes() {
    static std::recursive_mutex lock;
    return lock;
}
Armed armedFile;
std::atomic<bool> armed{false};
std::atomic<bool> ended{false};  // completed by the handler
std::atomic<int64_t> wholeEnd{0};
bool handlerInstalled = false;

// The trailer after the last whole frame, the file cut there, and in place.
void completeNow() {
    static const char kTrailer = ';';
    DWORD written = 0;
    if (armedFile.ownFile) {
        LARGE_INTEGER end{};
        end.QuadPart = wholeEnd.load();
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(static_cast<uint64_t>(end.QuadPart) & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(end.QuadPart) >> 32);
        if (WriteFile(armedFile.file, &kTrailer, 1, &written, &at) && written == 1) {
            end.QuadPart += 1;
            SetFilePointerEx(armedFile.file, end, nullptr, FILE_BEGIN);
            SetEndOfFile(armedFile.file);
        }
    } else {
        WriteFile(armedFile.file, &kTrailer, 1, &written, nullptr);
    }
    if (!armedFile.target.empty()) {
        FlushFileBuffers(armedFile.file);
        putInPlace(armedFile.file, armedFile.temporary.c_str(), armedFile.target.c_str());
    }
}

BOOL WINAPI onConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: {
            const std::lock_guard lock(writes());
            if (armed.exchange(false)) {
                completeNow();
                ended = true;
            }
            break;
        }
        default:
            break;
    }
    return FALSE;  // the next handler, in the end Windows' own, ends the program
}

}  // namespace

RecordingWrite::RecordingWrite(int fd) {
    if (fd < 0 || (!armed && !ended) || fd != armedFile.fd) return;
    writes().lock();
    locked_ = true;
    if (!ended) return;
    // The program is ending: Windows ends this thread within moments. Should a handler of the
    // program's own keep it alive, the write fails after a while instead of waiting for ever.
    writes().unlock();
    locked_ = false;
    Sleep(5000);
    ended_ = true;
}

RecordingWrite::~RecordingWrite() {
    if (locked_) writes().unlock();
}

namespace recording_signals {

void noteDefaults() {
    // Windows has no default actions to note: a console control handler is always called in turn.
}

void arm(const ScreenFileTarget& target) {
    const std::lock_guard lock(writes());
    armedFile.fd = target.fd;
    armedFile.file = reinterpret_cast<HANDLE>(_get_osfhandle(target.fd));
    armedFile.ownFile = target.ownFile;
    armedFile.temporary = wideText(target.temporary);
    armedFile.target = wideText(target.target);
    wholeEnd = 0;
    ended = false;
    armed = true;
    if (!handlerInstalled) handlerInstalled = SetConsoleCtrlHandler(onConsoleControl, TRUE) != 0;
}

void setEnd(int64_t end) {
    wholeEnd = end;
}

void disarm() {
    const std::lock_guard lock(writes());
    armed = false;
    armedFile.fd = -1;
}

int commitAndDisarm(const ScreenFileTarget& target) {
    const std::lock_guard lock(writes());
    int error = syncScreenFile(target);
    if (error == 0) error = commitScreenFile(target);
    disarm();
    return error;
}

}  // namespace recording_signals
}  // namespace pc
