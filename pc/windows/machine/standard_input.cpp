// Standard input as the keyboard poll sees it on Windows, without ever reading it.
#include <windows.h>

#include "platform.h"

namespace pc {
namespace {

// Enter among the console's pending input: a line typed and ended, as a terminal hands it on.
bool enterPressedInConsole(HANDLE console) {
    INPUT_RECORD events[128];
    DWORD count = 0;
    if (!PeekConsoleInputW(console, events, 128, &count)) return true;  // broken: a key
    for (DWORD i = 0; i < count; ++i) {
        const INPUT_RECORD& e = events[i];
        if (e.EventType == KEY_EVENT && e.Event.KeyEvent.bKeyDown &&
            e.Event.KeyEvent.wVirtualKeyCode == VK_RETURN) {
            return true;
        }
    }
    return false;
}

// The characters typed into the console so far, as bytes (those past ASCII as '?'): the
// console's pending events are taken, the key-down ones with a character kept.
size_t readConsoleKeys(HANDLE console, uint8_t* into, size_t most) {
    size_t n = 0;
    while (n < most) {
        DWORD pending = 0;
        if (!GetNumberOfConsoleInputEvents(console, &pending) || pending == 0) break;
        INPUT_RECORD event;
        DWORD got = 0;
        if (!ReadConsoleInputW(console, &event, 1, &got) || got == 0) break;
        if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) continue;
        const wchar_t c = event.Event.KeyEvent.uChar.UnicodeChar;
        if (c == 0) continue;
        into[n++] = c < 0x80 ? static_cast<uint8_t>(c) : static_cast<uint8_t>('?');
    }
    return n;
}

}  // namespace

bool standardInputReady() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return true;  // closed: at its end
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) return enterPressedInConsole(input);
    switch (GetFileType(input)) {
        case FILE_TYPE_PIPE: {
            DWORD waiting = 0;
            // A pipe whose writer has gone fails here: it is at its end. So does one the system
            // cannot look into (wine's view of a pipe from a Linux shell), taken as a file is.
            if (!PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr)) return true;
            return waiting > 0;
        }
        default:
            // A file, NUL or another device: always data or its end.
            return true;
    }
}

size_t readStandardInput(uint8_t* into, size_t most, bool& atEnd) {
    if (most == 0) return 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) {
        atEnd = true;
        return 0;
    }
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) return readConsoleKeys(input, into, most);
    DWORD wanted = most > 0xFFFF ? 0xFFFF : static_cast<DWORD>(most);
    if (GetFileType(input) == FILE_TYPE_PIPE) {
        DWORD waiting = 0;
        if (!PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr)) {
            atEnd = true;  // gone, or a pipe that cannot be looked into: as standardInputReady
            return 0;
        }
        if (waiting == 0) return 0;
        if (waiting < wanted) wanted = waiting;
    }
    DWORD n = 0;
    if (!ReadFile(input, into, wanted, &n, nullptr) || n == 0) {
        atEnd = true;
        return 0;
    }
    return n;
}

}  // namespace pc
