// A new file that goes away by itself until it is put in place.
#include "files/file_replace.h"

namespace pc {

bool setDeleteOnClose(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

DWORD putInPlace(HANDLE file, const wchar_t* temporary, const wchar_t* target) {
    if (!setDeleteOnClose(file, false)) return GetLastError();
    // ReplaceFileW would keep more of the old file's metadata, but it refuses a replacement that
    // is still open; MoveFileExW renames the open file over the target in one step.
    if (MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    setDeleteOnClose(file, true);
    return error;
}

}  // namespace pc
