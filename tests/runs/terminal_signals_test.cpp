// The terminal display under signals: the demo runs in a tmux pane with VGAFX_DISPLAY=terminal,
// is sent a signal whose default action ends it while it draws, and afterwards the pane's terminal
// must be as it was (`stty -a` identical, the main screen back, the cursor shown) and the shell
// must see the signal as the cause. Skipped when tmux is missing or the build has no terminal
// display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/files.h"
#include "kit/run.h"
#include "kit/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Waits up to `seconds` for `ready`, checking every 20 ms.
template <typename Ready>
bool waitFor(Ready ready, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string quote(const std::string& s) {
    return "'" + s + "'";
}

// One tmux server of our own, on a socket in the test's folder, killed when the test ends.
class TmuxPane {
  public:
    explicit TmuxPane(const fs::path& dir) : socket_((dir / "tmux.socket").string()) {
        // The pane records the terminal's settings, runs the demo (its process id written first),
        // records them again, and then stays open so that tmux can still be asked about it.
        const fs::path script = dir / "run.sh";
        std::ofstream(script) << "cd " << quote(dir.string()) << "\n"
                              << "ulimit -c 0\n"  // no core files from SIGQUIT, SIGSEGV, ...
                              << "stty -a > before.txt\n"
                              << "sh -c 'echo $$ > pid.txt; exec env -u VGAFX_KEY_AFTER "
                              << "-u VGAFX_SCREENSHOT -u VGAFX_DUMP -u VGAFX_RECORD "
                              << "VGAFX_DISPLAY=terminal " << PIXSHOW_PATH << " 2> err.txt'\n"
                              << "echo $? > status.txt\n"
                              << "stty -a > after.txt\n"
                              << "sleep 60\n";
        started_ = tmux({"-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "40",
                         "sh " + quote(script.string())})
                       .status() == 0;
    }
    ~TmuxPane() { tmux({"kill-server"}); }
    bool started() const { return started_; }
    // A pane format such as #{alternate_on} or #{cursor_flag}.
    std::string ask(const std::string& format) const {
        std::string out = tmux({"display-message", "-p", format}).out;
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

  private:
    kit::Result tmux(std::vector<std::string> args) const {
        args.insert(args.begin(), {"-S", socket_});
        kit::Options options;
        options.args = std::move(args);
        options.timeoutSeconds = 20;
        return kit::run("tmux", options);
    }

    std::string socket_;
    bool started_ = false;
};

class TerminalSignals : public ::testing::TestWithParam<int> {};

// The exit status, as the shell reports it, of the demo without the terminal display (headless,
// standard input an open pipe with nothing in it) sent `signal` while it draws: what the user
// expects from the same signal with the terminal display. A fault's status may not be the
// signal's when a crash handler of the build (a sanitizer's) ends the program its own way.
int statusWithoutTerminal(int signal) {
    int input[2];
    if (pipe(input) != 0) return -1;
    kit::Options options;
    options.env = {{"VGAFX_DISPLAY", "none"}};
    options.input = kit::Input::kDescriptor;
    options.inputFd = input[0];
    kit::Child child = kit::start(PIXSHOW_PATH, options);
    close(input[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child.pid, signal);
    const kit::Result result = kit::wait(child);
    close(input[1]);
    return result.status();
}

TEST_P(TerminalSignals, RestoreTheTerminal) {
    kit::Options probe;
    probe.args = {"-V"};
    if (kit::run("tmux", probe).status() != 0) GTEST_SKIP() << "tmux is not installed";
    const kit::TempFolder dir("tty");  // outlives the pane, whose socket lies inside
    const TmuxPane pane(dir.path());
    ASSERT_TRUE(pane.started());
    const auto file = [&](const char* n) { return kit::readText(dir / n); };
    ASSERT_TRUE(waitFor([&] { return !file("pid.txt").empty(); }, 10));
    const pid_t pid = std::stoi(file("pid.txt"));
    // Drawing has begun once the display has switched the pane to the alternate screen; a build
    // without the terminal display says so at once on standard error and shows nothing.
    const auto fellBack = [&] {
        return file("err.txt").find("VGAFX_DISPLAY") != std::string::npos;
    };
    waitFor([&] { return fellBack() || pane.ask("#{alternate_on}") == "1"; }, 10);
    if (pane.ask("#{alternate_on}") != "1" && fellBack()) {
        kill(pid, SIGKILL);  // our own child, waiting for a key on `none` instead
        GTEST_SKIP() << "no terminal display in this build: " << file("err.txt");
    }
    ASSERT_EQ(pane.ask("#{alternate_on}"), "1") << "no picture shown: " << file("err.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // well inside its frames

    ASSERT_EQ(kill(pid, GetParam()), 0);
    ASSERT_TRUE(waitFor([&] { return !file("after.txt").empty(); }, 10))
        << "the demo did not end after signal " << GetParam();
    const int expected = statusWithoutTerminal(GetParam());
    if (GetParam() != SIGSEGV && GetParam() != SIGBUS && GetParam() != SIGFPE) {
        EXPECT_EQ(expected, 128 + GetParam()) << "even headless, not ended by the signal";
    }
    EXPECT_EQ(file("status.txt"), std::to_string(expected) + "\n")
        << "not ended as signal " << GetParam() << " ends the demo without the terminal display";
    EXPECT_EQ(file("after.txt"), file("before.txt"));
    EXPECT_EQ(pane.ask("#{alternate_on}"), "0") << "still on the alternate screen";
    EXPECT_EQ(pane.ask("#{cursor_flag}"), "1") << "the cursor is still hidden";
}

// The three the terminal display always handled, and others whose default action ends the
// process: from the keyboard (SIGQUIT), from other programs and timers, and the faults.
INSTANTIATE_TEST_SUITE_P(WhileDrawing, TerminalSignals,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGVTALRM, SIGXCPU, SIGSEGV, SIGBUS, SIGFPE,
                                           SIGILL, SIGTRAP, SIGSYS, SIGABRT, SIGRTMIN + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             if (info.param == SIGRTMIN + 1) return std::string("SIGRTMIN_1");
                             return std::string("SIG") + sigabbrev_np(info.param);
                         });

}  // namespace
