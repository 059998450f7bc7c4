/*
 * Runs a program in a forked child with chosen streams, environment, user and limits, polls until
 * it ends, and packs its exit status, peak memory and output into a result. Captured output goes
 * to scratch files rather than pipes, so the child cannot block on a full pipe while the parent
 * merely waits; run reads and removes the files after the wait. The environment is built before
 * the fork, because allocating memory between fork and exec is not async-signal-safe.
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace faults {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int scratchFile(std::string& path) {
    char name[] = "/tmp/vgafx-faults-XXXXXX";
    const int fd = mkstemp(name);
    path = name;
    return fd;
}

// In the child, after fork: only async-signal-safe calls, then exec.
[[noreturn]] void becomeChild(const std::string& program, const Options& o, int outFd, int errFd,
                              char* const* envp) {
    const int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, STDIN_FILENO);
    if (o.output == Output::kClosed) {
        close(STDOUT_FILENO);
    } else {
        dup2(outFd, STDOUT_FILENO);
    }
    dup2(errFd, STDERR_FILENO);
    if (o.closeStdin) close(STDIN_FILENO);
    if (o.closeStderr) close(STDERR_FILENO);
    // Signals the test runner ignores would stay ignored across exec; the child starts clean.
    signal(SIGPIPE, SIG_DFL);
    // With SIGXFSZ at its default, a write beyond RLIMIT_FSIZE ends the child by that signal; were
    // it ignored, the write would fail with EFBIG instead.
    signal(SIGXFSZ, SIG_DFL);
    if (o.fileSizeLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(o.fileSizeLimit),
                           static_cast<rlim_t>(o.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Groups go first and the user last: once setuid has given up root, the other two calls would
    // be refused.
    if (o.asNobody && geteuid() == 0) {
        const gid_t group = 65534;
        if (setgroups(1, &group) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    }
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execve(program.c_str(), argv, envp);
    _exit(127);
}

}  // namespace

Result run(const std::string& program, const Options& o) {
    std::vector<std::string> envText = {"PATH=/usr/bin:/bin"};
    for (const auto& [name, value] : o.env)
        envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    // The pointers refer to the strings in envText, which must therefore not grow or change from
    // here until the fork.
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string outPath, errPath;
    int outFd = scratchFile(outPath);
    const int errFd = scratchFile(errPath);
    int pipeFds[2] = {-1, -1};
    if (o.output == Output::kBrokenPipe) {
        if (pipe(pipeFds) != 0) std::abort();
        close(pipeFds[0]);  // nobody will ever read
        close(outFd);
        outFd = pipeFds[1];
    } else if (o.output == Output::kFullDevice) {
        close(outFd);
        outFd = open("/dev/full", O_WRONLY);
    }

    const pid_t pid = fork();
    if (pid == 0) becomeChild(program, o, outFd, errFd, envp.data());
    close(outFd);
    close(errFd);

    Result r;
    int status = 0;
    rusage usage{};
    for (int waited = 0;; ++waited) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
        // Polls come 10 ms apart, so 100 of them make about a second: the default of 20 gives up
        // after 2000 polls.
        if (waited >= o.timeoutSeconds * 100) {
            r.hung = true;
            kill(pid, SIGKILL);
            // A blocking wait, so that the killed child is reaped and status and usage are filled
            // in.
            wait4(pid, &status, 0, &usage);
            break;
        }
        usleep(10'000);
    }
    r.maxRssKb = usage.ru_maxrss;
    r.exited = WIFEXITED(status);
    r.exitStatus = r.exited ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (o.output == Output::kCaptured) r.out = slurp(outPath);
    r.err = slurp(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return r;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

}  // namespace faults
