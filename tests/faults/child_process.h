// Runs the demo as a child process with a chosen environment, standard streams, user and file
// size limit, and collects what it wrote and how it ended.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace faults {

// Where the child's standard output goes.
enum class Output {
    kCaptured,    // a file whose contents come back in Result::out
    kClosed,      // no file descriptor 1 at all (pixshow >&-)
    kBrokenPipe,  // a pipe whose reading end is already closed (pixshow | head -c0)
    kFullDevice,  // /dev/full: every write fails with ENOSPC
};

struct Options {
    // The whole environment of the child besides PATH; nothing is inherited.
    std::vector<std::pair<std::string, std::string>> env;
    Output output = Output::kCaptured;
    bool closeStdin = false;   // otherwise /dev/null
    bool closeStderr = false;  // otherwise captured
    bool asNobody = false;     // run as user and group 65534 (only when started as root)
    long fileSizeLimit = -1;   // RLIMIT_FSIZE in bytes, -1 for none
    int timeoutSeconds = 20;
};

struct Result {
    bool exited = false;  // ended by exit, not by a signal
    int exitStatus = -1;
    int signal = 0;     // the signal that ended it, if any
    bool hung = false;  // killed after the timeout
    long maxRssKb = 0;  // peak resident set size of the child, in KiB
    std::string out, err;
};

Result run(const std::string& program, const Options& options);

// The lines of `text`, without their line ends.
std::vector<std::string> lines(const std::string& text);

}  // namespace faults
