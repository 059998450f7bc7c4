// Runs a program as a user would: chosen arguments, environment, standard streams, user and file
// size limit, with a time limit, and collects what it wrote and how it ended. No shell is
// involved, so paths with spaces or quotes in them are passed as they are.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kit {

using Env = std::vector<std::pair<std::string, std::string>>;

// Where the child's standard input comes from.
enum class Input {
    kNull,        // /dev/null, so that a run never depends on the terminal the tests run in
    kFile,        // Options::inputPath
    kDescriptor,  // Options::inputFd, duplicated (the caller keeps its own)
    kClosed,      // no file descriptor 0 at all
};

// Where the child's standard output goes.
enum class Output {
    kCaptured,    // a file whose contents come back in Result::out
    kClosed,      // no file descriptor 1 at all (pixshow >&-)
    kBrokenPipe,  // a pipe whose reading end is already closed (pixshow | head -c0)
    kFullDevice,  // /dev/full: every write fails with ENOSPC
};

struct Options {
    std::vector<std::string> args;  // after the program's name
    // Added to the environment. With inheritEnvironment the rest is the test's own environment
    // without any VGAFX_ setting; without it, only PATH=/usr/bin:/bin.
    Env env;
    bool inheritEnvironment = true;
    std::filesystem::path workDir;  // empty: the test's own
    Input input = Input::kNull;
    std::filesystem::path inputPath;
    int inputFd = -1;
    Output output = Output::kCaptured;
    bool closeStderr = false;  // otherwise captured
    bool asNobody = false;     // run as user and group 65534 (only when started as root)
    long fileSizeLimit = -1;   // RLIMIT_FSIZE in bytes, -1 for none
    int timeoutSeconds = 60;
};

struct Result {
    bool exited = false;  // ended by exit, not by a signal
    int exitStatus = -1;
    int signal = 0;     // the signal that ended it, if any
    bool hung = false;  // killed after the timeout
    long maxRssKb = 0;  // peak resident set size of the child, in KiB
    std::string out, err;
    // The status as a shell reports it: the exit status, or 128 + the signal.
    int status() const { return exited ? exitStatus : signal != 0 ? 128 + signal : -1; }
};

// Runs `program`, a path or a name looked up in PATH, and waits for it to end.
Result run(const std::string& program, const Options& options = {});

// The same in two steps, for a test that acts on the program while it runs (sends it a signal,
// writes to its input): start it, then wait for it.
struct Child {
    int pid = -1;
    Options options;
    std::string outPath, errPath;
};
Child start(const std::string& program, const Options& options = {});
Result wait(Child& child);

}  // namespace kit
