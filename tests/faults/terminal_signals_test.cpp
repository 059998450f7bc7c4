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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell command and gives its standard output.
std::string capture(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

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
    explicit TmuxPane(const fs::path& dir) : socket_(quote((dir / "tmux.socket").string())) {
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
        started_ =
            std::system(("tmux -S " + socket_ + " -f /dev/null new-session -d -x 100 -y 40 " +
                         quote("sh " + script.string()))
                            .c_str()) == 0;
    }
    ~TmuxPane() { std::system(("tmux -S " + socket_ + " kill-server 2>/dev/null").c_str()); }
    bool started() const { return started_; }
    // A pane format such as #{alternate_on} or #{cursor_flag}.
    std::string ask(const std::string& format) const {
        std::string out = capture("tmux -S " + socket_ + " display-message -p " + quote(format));
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }

  private:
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
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("VGAFX_DISPLAY", "none", 1);
        for (const char* name :
             {"VGAFX_KEY_AFTER", "VGAFX_SCREENSHOT", "VGAFX_DUMP", "VGAFX_RECORD", "VGAFX_SPEED"})
            unsetenv(name);
        execl(PIXSHOW_PATH, PIXSHOW_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    close(input[1]);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Removes a folder and what is in it when it goes out of scope.
struct RemovedAtEnd {
    fs::path path;
    ~RemovedAtEnd() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

TEST_P(TerminalSignals, RestoreTheTerminal) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tmux is not installed";
    }
    char name[] = "/tmp/vgafx-faults-tty-XXXXXX";
    const RemovedAtEnd dir{mkdtemp(name)};  // outlives the pane, whose socket lies inside
    const TmuxPane pane(dir.path);
    ASSERT_TRUE(pane.started());
    const auto file = [&](const char* n) { return contents(dir.path / n); };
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
