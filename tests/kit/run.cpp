/*
 * Runs a program as a child process and collects its output, errors, exit state and peak memory.
 * `start` prepares arguments, environment and descriptors, forks, and returns a Child; `wait`
 * polls it until it ends or its time is up, then reads and deletes the two scratch files. Each
 * started Child should be waited for once, since that is what reaps the process and removes its
 * files.
 */
#include "kit/run.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "kit/files.h"

extern char** environ;

namespace kit {
namespace {

// mkstemp replaces the X's in `name` itself, so the path is copied out after the call.
int scratchFile(std::string& path) {
    const char* tmp = std::getenv("TMPDIR");
    std::string name =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vgafx-run-XXXXXX";
    const int fd = mkstemp(name.data());
    path = name;
    return fd;
}

std::vector<std::string> environment(const Options& o) {
    std::vector<std::string> env;
    if (o.inheritEnvironment) {
        for (char** e = environ; *e != nullptr; ++e) {
            // VGAFX_ variables of the test runner are left out, so a test sees just those it sets
            // in `o.env`.
            if (std::strncmp(*e, "VGAFX_", 6) != 0) env.emplace_back(*e);
        }
    } else {
        env.emplace_back("PATH=/usr/bin:/bin");
    }
    for (const auto& [name, value] : o.env)
        env.push_back(name + "=" + value);
    return env;
}

// In the child, after fork: only async-signal-safe calls, then exec.
[[noreturn]] void becomeChild(const char* program, char* const* argv, char* const* envp,
                              const Options& o, int inFd, int outFd, int errFd) {
    // 126 marks a failed preparation and 127 a failed exec, which tells them apart in the exit
    // status.
    if (!o.workDir.empty() && chdir(o.workDir.c_str()) != 0) _exit(126);
    if (inFd >= 0) dup2(inFd, STDIN_FILENO);
    if (o.input == Input::kClosed) close(STDIN_FILENO);
    if (o.output == Output::kClosed) {
        close(STDOUT_FILENO);
    } else {
        dup2(outFd, STDOUT_FILENO);
    }
    dup2(errFd, STDERR_FILENO);
    if (o.closeStderr) close(STDERR_FILENO);
    // Signals the test runner ignores would stay ignored across exec; the child starts clean.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (o.fileSizeLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(o.fileSizeLimit),
                           static_cast<rlim_t>(o.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The order matters: groups and group id need root's rights, which setuid gives up, so it
    // comes last.
    if (o.asNobody && geteuid() == 0) {
        const gid_t group = 65534;
        if (setgroups(1, &group) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    }
    execvpe(program, argv, envp);
    _exit(127);
}

}  // namespace

Child start(const std::string& program, const Options& o) {
    // The pointer arrays refer into these strings, so both lists must stay alive and unchanged
    // until the fork.
    std::vector<std::string> envText = environment(o);
    std::vector<char*> envp;
    for (std::string& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = {program};
    argText.insert(argText.end(), o.args.begin(), o.args.end());
    std::vector<char*> argv;
    for (std::string& a : argText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int inFd = -1;
    if (o.input == Input::kNull) inFd = open("/dev/null", O_RDONLY);
    if (o.input == Input::kFile) inFd = open(o.inputPath.c_str(), O_RDONLY);
    // A duplicate, because the parent closes inFd below and the caller's own descriptor has to
    // stay open.
    if (o.input == Input::kDescriptor) inFd = dup(o.inputFd);
    std::string outPath, errPath;
    int outFd = scratchFile(outPath);
    const int errFd = scratchFile(errPath);
    // With the reading end closed, a write raises SIGPIPE in the child, or fails with EPIPE if it
    // ignores the signal.
    if (o.output == Output::kBrokenPipe) {
        int pipeFds[2] = {-1, -1};
        if (pipe(pipeFds) != 0) std::abort();
        close(pipeFds[0]);  // nobody will ever read
        close(outFd);
        outFd = pipeFds[1];
    } else if (o.output == Output::kFullDevice) {
        close(outFd);
        outFd = open("/dev/full", O_WRONLY);
    }

    const pid_t pid = fork();
    if (pid == 0) becomeChild(program.c_str(), argv.data(), envp.data(), o, inFd, outFd, errFd);
    if (inFd >= 0) close(inFd);
    close(outFd);
    close(errFd);
    return {pid, o, outPath, errPath};
}

Result wait(Child& child) {
    const pid_t pid = child.pid;
    const Options& o = child.options;
    Result r;
    int status = 0;
    rusage usage{};
    // A poll every 5 ms makes 200 a second, so a timeout of 10 seconds allows about 2000 polls.
    for (int waited = 0;; ++waited) {
        if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
        if (waited >= o.timeoutSeconds * 200) {
            r.hung = true;
            kill(pid, SIGKILL);
            // Waits without WNOHANG this time: the killed child still has to be reaped, and its
            // usage is filled in here.
            wait4(pid, &status, 0, &usage);
            break;
        }
        usleep(5'000);
    }
    r.maxRssKb = usage.ru_maxrss;
    r.exited = WIFEXITED(status);
    r.exitStatus = r.exited ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // In the other output modes the scratch file stays empty, so `out` is left empty without
    // reading it.
    if (o.output == Output::kCaptured) r.out = readText(child.outPath);
    r.err = readText(child.errPath);
    unlink(child.outPath.c_str());
    unlink(child.errPath.c_str());
    child.pid = -1;
    return r;
}

Result run(const std::string& program, const Options& options) {
    Child child = start(program, options);
    return wait(child);
}

}  // namespace kit
