// Where the bytes of a screen file go on Windows, and writing them there: a new file in the
// target's folder that deletes itself unless it is put in place, then moved over the target.
#define _CRT_RAND_S  // rand_s, from the system's random source
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "files/file_replace.h"
#include "files/screen_files.h"
#include "files/system_errors.h"
#include "files/wide_text.h"
#include "platform.h"
#include "signals/recording_lock.h"

namespace pc {
namespace {

HANDLE handleOf(const ScreenFileTarget& t) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(t.fd));
}

std::wstring fullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0) return path;
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);
    }
}

// Eight letters from the system's random source, for a name nobody can guess or take first.
std::wstring randomLetters() {
    std::wstring letters;
    for (int i = 0; i < 8; ++i) {
        unsigned int r = 0;
        if (rand_s(&r) != 0)
            r = static_cast<unsigned>(GetTickCount64() >> (i * 3)) ^ GetCurrentProcessId();
        letters += L"abcdefghijklmnopqrstuvwxyz012345"[r % 32];
    }
    return letters;
}

int descriptorFor(HANDLE file) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

// A device (NUL, CON, COM1, \\.\pipe\name) has no file to replace: it is opened and written.
ScreenFileTarget openInPlace(const std::wstring& path, DWORD creation) {
    ScreenFileTarget t;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        t.problem = writeErrorText(errnoFor(GetLastError()));
        return t;
    }
    t.ownFile = GetFileType(file) == FILE_TYPE_DISK;
    t.fd = descriptorFor(file);
    if (t.fd < 0) t.problem = writeErrorText(errno);
    return t;
}

// A new file beside `target`, which commitScreenFile moves over it; until then it is marked to
// go when closed. INVALID_HANDLE_VALUE with the error set when the folder takes no new file.
HANDLE openNewFile(ScreenFileTarget& t, const std::wstring& target) {
    const size_t slash = target.find_last_of(L'\\');
    const std::wstring folder = target.substr(0, slash == std::wstring::npos ? 0 : slash);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::wstring name = folder + L"\\.vgafx-" + randomLetters();
        const HANDLE file =
            CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return file;
        }
        if (!setDeleteOnClose(file, true)) {
            const DWORD error = GetLastError();
            CloseHandle(file);
            DeleteFileW(name.c_str());
            SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
        t.target = narrowText(target);
        t.temporary = narrowText(name);
        return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The number of names the existing file has; 1 when it cannot be told.
DWORD linksOf(const std::wstring& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    BY_HANDLE_FILE_INFORMATION info{};
    const DWORD links = GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 1;
    CloseHandle(file);
    return links;
}

}  // namespace

ScreenFileTarget openScreenFile(const std::string& path) {
    const std::wstring full = fullPath(wideText(path));
    if (full.starts_with(L"\\\\.\\")) return openInPlace(full, OPEN_EXISTING);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            return {-1, false, {}, {}, {}, writeErrorText(errnoFor(error))};
        ScreenFileTarget t;
        const HANDLE file = openNewFile(t, full);
        if (file == INVALID_HANDLE_VALUE) {
            t.problem = writeErrorText(errnoFor(GetLastError()));
            return t;
        }
        t.ownFile = true;
        t.fd = descriptorFor(file);
        if (t.fd < 0) t.problem = writeErrorText(errno);
        return t;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {-1, false, {}, {}, {}, "it is a folder"};
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return {-1, false, {}, {}, {}, "the file is write-protected"};
    }
    // A file with more than one name is written where it is, as the shell's `>` writes it, so
    // that every name keeps showing the same file; so is one in a folder that takes no new file.
    if (linksOf(full) == 1) {
        ScreenFileTarget t;
        const HANDLE file = openNewFile(t, full);
        if (file != INVALID_HANDLE_VALUE) {
            t.ownFile = true;
            t.fd = descriptorFor(file);
            if (t.fd < 0) t.problem = writeErrorText(errno);
            return t;
        }
    }
    return openInPlace(full, TRUNCATE_EXISTING);
}

int writeScreenFileBytes(const ScreenFileTarget& t, const uint8_t* bytes, size_t size,
                         int64_t offset) {
    const RecordingWrite guard(t.fd);
    if (guard.recordingEnded()) return EPIPE;
    const HANDLE file = handleOf(t);
    while (size > 0) {
        const DWORD part = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
        OVERLAPPED at{};
        if (offset >= 0) {
            at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
            at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
        }
        DWORD written = 0;
        if (!WriteFile(file, bytes, part, &written, offset >= 0 ? &at : nullptr)) {
            return errnoFor(GetLastError());
        }
        if (written == 0) return EIO;
        bytes += written;
        size -= written;
        if (offset >= 0) offset += written;
    }
    return 0;
}

int truncateScreenFile(const ScreenFileTarget& t, int64_t length) {
    const RecordingWrite guard(t.fd);
    if (guard.recordingEnded()) return EPIPE;
    const HANDLE file = handleOf(t);
    LARGE_INTEGER at{};
    at.QuadPart = length;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
        return errnoFor(GetLastError());
    }
    return 0;
}

int syncScreenFile(const ScreenFileTarget& t) {
    if (t.target.empty()) return 0;
    return FlushFileBuffers(handleOf(t)) ? 0 : errnoFor(GetLastError());
}

int commitScreenFile(const ScreenFileTarget& t) {
    if (t.target.empty()) return 0;
    const RecordingWrite guard(t.fd);
    if (guard.recordingEnded()) return 0;  // the control handler has put it in place
    const DWORD error =
        putInPlace(handleOf(t), wideText(t.temporary).c_str(), wideText(t.target).c_str());
    return error == ERROR_SUCCESS ? 0 : errnoFor(error);
}

void abandonScreenFile(const ScreenFileTarget& t) {
    // A new file still open goes when it closes; one already closed is removed here.
    if (!t.temporary.empty() && t.fd < 0) DeleteFileW(wideText(t.temporary).c_str());
}

void closeScreenFile(ScreenFileTarget& t) {
    if (t.fd >= 0) _close(t.fd);
    t.fd = -1;
}

}  // namespace pc
