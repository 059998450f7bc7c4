// Windows' error codes as the errno values the portable core reports in its words.
#pragma once

#include <windows.h>

namespace pc {

// The errno for GetLastError's `error` (EIO for one without a near equivalent).
int errnoFor(DWORD error);

}  // namespace pc
