// pipe_feeder MS write|close PROGRAM: runs PROGRAM with a Windows pipe as its standard input and,
// after MS milliseconds, writes a line into the pipe or closes it. Prints how many milliseconds
// after the start PROGRAM ended and exits with its status: the tests under wine see through it
// how a program treats a pipe that is open and silent, then has data or ends (a pipe from a
// Linux shell is no Windows pipe under wine).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pipe_feeder MS write|close PROGRAM\n");
        return 2;
    }
    const DWORD wait = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
    const bool write = std::wcscmp(argv[2], L"write") == 0;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherit, 0)) return 3;
    SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = reading;
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = std::wstring(L"\"") + argv[3] + L"\"";
    PROCESS_INFORMATION child{};
    const ULONGLONG began = GetTickCount64();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &child)) {
        return 3;
    }
    CloseHandle(reading);
    if (WaitForSingleObject(child.hProcess, wait) == WAIT_TIMEOUT) {
        if (write) {
            DWORD written = 0;
            WriteFile(writing, "\r\n", 2, &written, nullptr);
        } else {
            CloseHandle(writing);
            writing = nullptr;
        }
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    std::fprintf(stderr, "ended after %llu ms\n", GetTickCount64() - began);
    if (writing != nullptr) CloseHandle(writing);
    return static_cast<int>(status);
}
