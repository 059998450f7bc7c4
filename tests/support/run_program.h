// Runs a program of this project as a user would, with chosen settings of the PC and a chosen
// standard input, and collects its exit status, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace run {

using Settings = std::vector<std::pair<std::string, std::string>>;

struct Result {
    int status = -1;  // the exit status, or 128 + signal when killed by one
    std::string out;  // standard output
    std::string err;  // standard error
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty folder for one test's files, below the build folder.
inline std::filesystem::path freshFolder(const std::filesystem::path& base,
                                         const std::string& name) {
    const std::filesystem::path dir = base / (name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs `program` with `args` in an environment that is the test's own minus every VGAFX_
// variable, plus `settings`. Standard input is the file descriptor `inputFd` (duplicated, so the
// caller keeps its own), or closed when it is negative; standard output and error go to files
// in `dir`.
inline Result runWithInput(const std::string& program, const Settings& settings, int inputFd,
                           const std::filesystem::path& dir, std::vector<std::string> args = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "VGAFX_", 6) != 0) env.emplace_back(*e);
    }
    for (const auto& [name, value] : settings)
        env.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string outPath = (dir / "stdout.txt").string();
    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Result result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid) {
            if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readText(outPath);
    result.err = readText(errPath);
    return result;
}

// As runWithInput, with standard input read from `inputPath` (by default /dev/null, so that a
// run never depends on the terminal the tests were started from).
inline Result runProgram(const std::string& program, const Settings& settings,
                         const std::filesystem::path& dir,
                         const std::string& inputPath = "/dev/null",
                         std::vector<std::string> args = {}) {
    const int fd = open(inputPath.c_str(), O_RDONLY);
    Result result = runWithInput(program, settings, fd, dir, std::move(args));
    if (fd >= 0) close(fd);
    return result;
}

}  // namespace run
