// A new file that goes away by itself until it is put in place: marked to be deleted when its
// handle closes, so that nothing is left behind however the program ends, and unmarked only to be
// moved over the target.
#pragma once

#include <windows.h>

namespace pc {

// Marks the open file (opened with DELETE access) to go, or to stay, when its handle closes.
bool setDeleteOnClose(HANDLE file, bool remove);

// Puts the finished file `temporary`, open as `file`, in place of `target` (both full paths), in
// one step that replaces an existing target: ERROR_SUCCESS or the error. On failure the file is
// marked to go again. Allocates nothing of the program's own, so that the console's control
// handler can call it while the program's thread runs on.
DWORD putInPlace(HANDLE file, const wchar_t* temporary, const wchar_t* target);

}  // namespace pc
