// The demo on the host PC under bad settings, unwritable screen files and broken output: each
// fault gets at most one clear line on standard error, the run goes on, the banner is printed
// where it can be, and the program ends normally with status 0.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "kit/banner.h"
#include "kit/files.h"
#include "kit/run.h"
#include "kit/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string& kBanner = kit::banner();

using Env = kit::Env;

// The demo with exactly `env` (and PATH) for its environment.
kit::Result pixshow(const Env& env, kit::Options options = {}) {
    options.env = env;
    options.inheritEnvironment = false;
    return kit::run(PIXSHOW_PATH, options);
}

// The test's folder, its paths as the strings the settings take.
class Folder : public kit::TempFolder {
  public:
    Folder() : TempFolder("faults") {}
    std::string operator/(const std::string& name) const { return (path() / name).string(); }
};

void write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A run that got one complaint: it ended with `status`, printed the banner, and standard error
// holds exactly one line that names the setting, shows the value and contains `phrase`.
void expectOneComplaint(const kit::Result& r, const std::string& setting,
                        const std::string& shownValue, const std::string& phrase, int status = 0) {
    EXPECT_FALSE(r.hung);
    EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
    EXPECT_EQ(r.exitStatus, status);
    EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner);
    const auto lines = kit::lines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0].rfind("vgafx: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(setting + "=" + shownValue), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(phrase), std::string::npos) << lines[0];
}

TEST(HostFaults, EveryBadSettingGetsOneLineAndTheDemoRuns) {
    struct Case {
        const char* setting;
        std::string value;
        std::string shown;  // how the value appears in the message
        const char* fallback;
    };
    const std::string keyFallback = "ignoring it, a real key ends the program";
    const char* const displayFallback = "; choosing the \"";
    const std::string longName(5000, 'x');
    const Case cases[] = {
        {"VGAFX_KEY_AFTER", "", "\"\"", "is empty; ignoring it, a real key ends the program"},
        {"VGAFX_KEY_AFTER", "abc", "\"abc\"", "is not a whole number; ignoring it"},
        {"VGAFX_KEY_AFTER", "0", "\"0\"", "is below 1"},
        {"VGAFX_KEY_AFTER", "-3", "\"-3\"", "is negative"},
        {"VGAFX_KEY_AFTER", "99999999999999999999999", "\"99999999999999999999999\"",
         "is too large"},
        {"VGAFX_KEY_AFTER", "5x", "\"5x\"", "has characters after the number"},
        {"VGAFX_KEY_AFTER", " 5", "\" 5\"", "is not a whole number"},
        {"VGAFX_KEY_AFTER", "+5", "\"+5\"", "has a sign"},
        {"VGAFX_KEY_AFTER", "1.5", "\"1.5\"", "has characters after the number"},
        {"VGAFX_KEY_AFTER", "3\n", "\"3\\x0a\"", "has characters after the number"},
        {"VGAFX_RECORD_POLLS", "", "\"\"", "frames are taken at the usual pace"},
        {"VGAFX_RECORD_POLLS", "often", "\"often\"", "frames are taken at the usual pace"},
        {"VGAFX_RECORD_POLLS", "0", "\"0\"", "frames are taken at the usual pace"},
        {"VGAFX_RECORD_POLLS", "-1", "\"-1\"", "frames are taken at the usual pace"},
        {"VGAFX_RECORD_POLLS", "4294967296", "\"4294967296\"",
         "frames are taken at the usual pace"},
        {"VGAFX_RECORD_POLLS", "10x", "\"10x\"", "frames are taken at the usual pace"},
        {"VGAFX_RECORD_MB", "0", "\"0\"", "a recording may grow as far as the disk allows"},
        {"VGAFX_RECORD_MB", "1M", "\"1M\"", "is not a whole number of megabytes"},
        {"VGAFX_SPEED", "", "\"\"", "the machine runs at full speed"},
        {"VGAFX_SPEED", "fast", "\"fast\"", "the machine runs at full speed"},
        {"VGAFX_SPEED", "0", "\"0\"", "the machine runs at full speed"},
        {"VGAFX_SPEED", "-5", "\"-5\"", "the machine runs at full speed"},
        {"VGAFX_SPEED", "1000000001", "\"1000000001\"", "the machine runs at full speed"},
        {"VGAFX_SPEED", "10x", "\"10x\"", "the machine runs at full speed"},
        {"VGAFX_ASPECT", "", "\"\"", "showing the 4:3 shape"},
        {"VGAFX_ASPECT", "16:9", "\"16:9\"", "showing the 4:3 shape"},
        {"VGAFX_ASPECT", "Square", "\"Square\"", "showing the 4:3 shape"},
        {"VGAFX_ASPECT", "4:3 ", "\"4:3 \"", "showing the 4:3 shape"},
        {"VGAFX_DISPLAY", "abc", "\"abc\"", "is not a display (known: "},
        {"VGAFX_DISPLAY", "0", "\"0\"", displayFallback},
        {"VGAFX_DISPLAY", "-1", "\"-1\"", displayFallback},
        {"VGAFX_DISPLAY", "99999999999999999999", "\"99999999999999999999\"", displayFallback},
        {"VGAFX_DISPLAY", "none ", "\"none \"", displayFallback},
        {"VGAFX_DISPLAY", longName, "\"" + longName + "\"", displayFallback},
        {"VGAFX_DISPLAY", "none\nnone", "\"none\\x0anone\"", "choosing the best display available"},
    };
    // What the run must still draw: three passes, or one where the bad count is ignored and
    // standard input at its end is the key.
    Folder dir;
    const std::string dump = dir / "screen.raw";
    std::string afterPasses[4];
    for (const int passes : {1, 3}) {
        pixshow({{"VGAFX_DISPLAY", "none"},
                 {"VGAFX_KEY_AFTER", std::to_string(passes)},
                 {"VGAFX_DUMP", dump}});
        afterPasses[passes] = kit::readText(dump);
        ASSERT_EQ(afterPasses[passes].size(), 64000u);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "=" + c.shown);
        const bool badCount = std::string(c.setting) == "VGAFX_KEY_AFTER";
        Env env = {{c.setting, c.value}, {"VGAFX_DUMP", dump}};
        if (std::string(c.setting) != "VGAFX_DISPLAY") env.push_back({"VGAFX_DISPLAY", "none"});
        if (!badCount) env.push_back({"VGAFX_KEY_AFTER", "3"});
        fs::remove(dump);
        expectOneComplaint(pixshow(env), c.setting, c.shown, c.fallback);
        EXPECT_TRUE(kit::readText(dump) == afterPasses[badCount ? 1 : 3])
            << "the run did not draw what it draws without the bad setting";
    }
    // Empty values have no "=value" part in their message.
    const Case empties[] = {
        {"VGAFX_DISPLAY", "", "", "VGAFX_DISPLAY is empty; choosing the best display available"},
        {"VGAFX_SCREENSHOT", "", "", "VGAFX_SCREENSHOT is empty; no file is written"},
        {"VGAFX_DUMP", "", "", "VGAFX_DUMP is empty; no file is written"},
        {"VGAFX_RECORD", "", "", "VGAFX_RECORD is empty; no file is written"},
    };
    for (const Case& c : empties) {
        SCOPED_TRACE(c.setting);
        Env env = {{c.setting, ""}, {"VGAFX_KEY_AFTER", "3"}};
        if (std::string(c.setting) != "VGAFX_DISPLAY") env.push_back({"VGAFX_DISPLAY", "none"});
        const auto r = pixshow(env);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner);
        EXPECT_EQ(r.err, std::string("vgafx: ") + c.fallback + "\n");
    }
}

// The stated fallback is what happens: with the count ignored, standard input at its end is the
// key, so exactly one pass is drawn, the same screen as VGAFX_KEY_AFTER=1 gives.
TEST(HostFaults, AnIgnoredKeyCountFallsBackToRealInput) {
    Folder dir;
    pixshow({{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "1"}, {"VGAFX_DUMP", dir / "one.raw"}});
    const std::string onePass = kit::readText(dir / "one.raw");
    ASSERT_EQ(onePass.size(), 64000u);
    for (const char* bad : {"abc", "0", "-1"}) {
        SCOPED_TRACE(bad);
        const auto r = pixshow(
            {{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", bad}, {"VGAFX_DUMP", dir / "bad.raw"}});
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_TRUE(kit::readText(dir / "bad.raw") == onePass) << "the run drew something else";
    }
}

struct Target {
    std::string name;
    std::function<std::string(const Folder&)> prepare;  // makes the fixture, gives the path
    kit::Options options;
    std::string phrase;  // part of the reason in the message
};

std::vector<Target> unwritableTargets() {
    kit::Options asNobody;
    asNobody.asNobody = true;
    kit::Options smallFiles;
    smallFiles.fileSizeLimit = 1000;
    return {
        {"missing folder",
         [](const Folder& d) { return d / "missing/out"; },
         {},
         "No such file or directory"},
        {"a folder",
         [](const Folder& d) {
             fs::create_directory(d / "sub");
             return d / "sub";
         },
         {},
         "it is a folder"},
        {"a folder, with a slash",
         [](const Folder& d) {
             fs::create_directory(d / "sub");
             return d / "sub/";
         },
         {},
         "it is a folder"},
        {"folder without write permission",
         [](const Folder& d) {
             fs::create_directory(d / "ro");
             chmod((d / "ro").c_str(), 0555);
             return d / "ro/out";
         },
         asNobody, "Permission denied"},
        {"full device",
         [](const Folder& d) {
             // A node of its own when possible, so that a fault can never replace /dev/full.
             if (mknod((d / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return d / "full";
             return std::string("/dev/full");
         },
         {},
         "No space left on device"},
        {"named pipe without a reader",
         [](const Folder& d) {
             mkfifo((d / "fifo").c_str(), 0666);
             return d / "fifo";
         },
         {},
         "no process reads this named pipe"},
        {"file size limit, new file", [](const Folder& d) { return d / "out"; }, smallFiles,
         "File too large"},
        {"file size limit, old file kept",
         [](const Folder& d) {
             write(d / "out", "old contents");
             return d / "out";
         },
         smallFiles, "File too large"},
    };
}

std::string fileType(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "missing";
    if (S_ISCHR(st.st_mode)) return "device";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISDIR(st.st_mode)) return "folder";
    if (S_ISLNK(st.st_mode)) return "link";
    // Size and a checksum, so that a difference is seen without printing the whole file.
    const std::string bytes = kit::readText(path);
    uint32_t hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return "file of " + std::to_string(bytes.size()) + " bytes, checksum " + std::to_string(hash);
}

// A screen file that cannot be written gets one line, leaves no temporary file and no partial
// file under its name, whatever was there before stays as it was, and the status is 1.
TEST(HostFaults, UnwritableScreenFilesLeaveNothingBehind) {
    for (const char* setting : {"VGAFX_SCREENSHOT", "VGAFX_DUMP", "VGAFX_RECORD"}) {
        for (const Target& t : unwritableTargets()) {
            SCOPED_TRACE(std::string(setting) + ", " + t.name);
            // A recording keeps the whole frames that fit (the recording tests show it).
            if (std::string(setting) == "VGAFX_RECORD" && t.options.fileSizeLimit > 0) continue;
            Folder dir;
            const std::string path = t.prepare(dir);
            const auto before = dir.entries();
            const std::string typeBefore = fileType(path);
            const auto r = pixshow(
                {{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "2"}, {setting, path}}, t.options);
            expectOneComplaint(r, setting, "\"" + path + "\"", t.phrase, 1);
            EXPECT_EQ(dir.entries(), before);
            EXPECT_EQ(fileType(path), typeBefore);
        }
    }
}

// Where a write succeeds: a link keeps pointing at the file it names, which gets the new
// contents; an older, longer file is replaced whole; the program's own standard output is
// written through it, in order with the banner.
TEST(HostFaults, ScreenFilesReplaceFilesAndKeepLinksAndDevices) {
    Folder dir;
    write(dir / "target.raw", std::string(70000, 'x'));
    fs::create_symlink("target.raw", dir / "link.raw");
    const auto linked = pixshow(
        {{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "2"}, {"VGAFX_DUMP", dir / "link.raw"}});
    EXPECT_EQ(linked.err, "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.raw"));
    EXPECT_EQ(kit::readText(dir / "target.raw").size(), 64000u);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"link.raw", "target.raw"}));

    // The program's own standard output, named through /proc rather than /dev/stdout: if a fault
    // ever made the PC replace the name it was given, this one cannot be replaced.
    const auto toStdout = pixshow(
        {{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "2"}, {"VGAFX_DUMP", "/proc/self/fd/1"}});
    EXPECT_EQ(toStdout.err, "");
    ASSERT_GE(toStdout.out.size(), 64000u + kBanner.size());
    EXPECT_EQ(toStdout.out.substr(0, 64000), kit::readText(dir / "target.raw"));
    EXPECT_EQ(toStdout.out.substr(64000, kBanner.size()), kBanner);
}

// The user's files stay what they were: a link stays a link, also one that dangles (the file it
// names is made) and a loop of links is refused; a replaced file keeps its mode and owner; a file
// with a second name, another user's file and a protected file are treated as the shell's `>`
// treats them; a name of the longest length works. Nothing else is left in the folder.
TEST(HostFaults, ScreenFilesKeepWhatTheUserHas) {
    const auto dump = [](const std::string& path, kit::Options options = {}) {
        return pixshow({{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "2"}, {"VGAFX_DUMP", path}},
                       options);
    };
    const auto statOf = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
        return st;
    };
    Folder dir;

    fs::create_symlink("made.raw", dir / "dangling.raw");
    const auto dangling = dump(dir / "dangling.raw");
    EXPECT_EQ(dangling.err, "");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.raw"));
    EXPECT_EQ(kit::readText(dir / "made.raw").size(), 64000u);

    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    expectOneComplaint(dump(dir / "loop-a"), "VGAFX_DUMP", "\"" + dir / "loop-a" + "\"",
                       "it is a loop of symbolic links", 1);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a") && fs::is_symlink(dir / "loop-b"));

    write(dir / "private.raw", "old");
    chmod((dir / "private.raw").c_str(), 0600);
    EXPECT_EQ(dump(dir / "private.raw").err, "");
    EXPECT_EQ(statOf(dir / "private.raw").st_mode & 07777, 0600u);
    EXPECT_EQ(kit::readText(dir / "private.raw").size(), 64000u);

    write(dir / "first.raw", "old");
    fs::create_hard_link(dir / "first.raw", dir / "second.raw");
    EXPECT_EQ(dump(dir / "first.raw").err, "");
    EXPECT_EQ(kit::readText(dir / "second.raw").size(), 64000u) << "the two names came apart";

    const std::string longest = dir / (std::string(251, 'n') + ".raw");
    EXPECT_EQ(dump(longest).err, "");
    EXPECT_EQ(kit::readText(longest).size(), 64000u);

    std::set<std::string> expected = {
        "dangling.raw", "made.raw",  "loop-a",     "loop-b",
        "private.raw",  "first.raw", "second.raw", std::string(251, 'n') + ".raw"};
    if (geteuid() == 0) {
        kit::Options asNobody;
        asNobody.asNobody = true;
        // Replaced as root, another user's file stays theirs, with its mode.
        write(dir / "theirs.raw", "old");
        ASSERT_EQ(chown((dir / "theirs.raw").c_str(), 65534, 65534), 0);
        chmod((dir / "theirs.raw").c_str(), 0640);
        EXPECT_EQ(dump(dir / "theirs.raw").err, "");
        const struct stat theirs = statOf(dir / "theirs.raw");
        EXPECT_EQ(theirs.st_uid, 65534u);
        EXPECT_EQ(theirs.st_gid, 65534u);
        EXPECT_EQ(theirs.st_mode & 07777, 0640u);
        EXPECT_EQ(kit::readText(dir / "theirs.raw").size(), 64000u);
        // A file its owner protected is refused, and kept.
        write(dir / "protected.raw", "keep");
        ASSERT_EQ(chown((dir / "protected.raw").c_str(), 65534, 65534), 0);
        chmod((dir / "protected.raw").c_str(), 0444);
        expectOneComplaint(dump(dir / "protected.raw", asNobody), "VGAFX_DUMP",
                           "\"" + dir / "protected.raw" + "\"", "the file is write-protected", 1);
        EXPECT_EQ(kit::readText(dir / "protected.raw"), "keep");
        // Another user's file that may be written, in a folder that may not: written in place,
        // so it stays that user's file.
        write(dir / "shared.raw", "old");
        chmod((dir / "shared.raw").c_str(), 0666);
        EXPECT_EQ(dump(dir / "shared.raw", asNobody).err, "");
        EXPECT_EQ(statOf(dir / "shared.raw").st_uid, 0u);
        EXPECT_EQ(kit::readText(dir / "shared.raw").size(), 64000u);
        expected.insert({"theirs.raw", "protected.raw", "shared.raw"});
    }
    EXPECT_EQ(dir.entries(), expected);
}

// Every writer says why in the same words: the system's reason (a closed pipe, the size limit, a
// full disk, a missing folder), the path quoted and escaped so that a newline in it stays on one
// line, and what became of the file.
TEST(HostFaults, WriteErrorsGiveTheRealReasonOnOneLine) {
    Folder dir;
    const std::string odd = dir / "no\nsuch/screen";
    const std::string shown = "\"" + dir / "no\\x0asuch/screen" + "\"";
    kit::Options brokenPipe;
    brokenPipe.output = kit::Output::kBrokenPipe;
    for (const char* setting : {"VGAFX_SCREENSHOT", "VGAFX_DUMP", "VGAFX_RECORD"}) {
        SCOPED_TRACE(setting);
        expectOneComplaint(
            pixshow({{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "2"}, {setting, odd}}), setting,
            shown, "No such file or directory; ", 1);
        // Standard output is a pipe nobody reads: the banner is lost, the file is reported.
        const auto r = pixshow(
            {{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "2"}, {setting, "/proc/self/fd/1"}},
            brokenPipe);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.err, "vgafx: cannot write " + std::string(setting) +
                             "=\"/proc/self/fd/1\": Broken pipe (nothing reads it any more); " +
                             (std::string(setting) == "VGAFX_RECORD" ? "the recording stops"
                                                                     : "the screen is not saved") +
                             "\n");
    }
}

// Two settings that name one file would overwrite each other: one line, and the first in the
// order recording, screenshot, dump keeps the name.
TEST(HostFaults, TwoSettingsNamingOneFileGetOneLine) {
    Folder dir;
    const std::string same = dir / "same";
    const auto r = pixshow({{"VGAFX_DISPLAY", "none"},
                            {"VGAFX_KEY_AFTER", "2"},
                            {"VGAFX_SCREENSHOT", same},
                            {"VGAFX_DUMP", dir / "./same"}});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "vgafx: VGAFX_SCREENSHOT and VGAFX_DUMP name the same file \"" +
                         dir / "./same" + "\"; only VGAFX_SCREENSHOT is written\n");
    EXPECT_EQ(kit::readText(same).substr(1, 3), "PNG");

    const auto recorded = pixshow({{"VGAFX_DISPLAY", "none"},
                                   {"VGAFX_KEY_AFTER", "2"},
                                   {"VGAFX_DUMP", same},
                                   {"VGAFX_RECORD", same}});
    EXPECT_EQ(recorded.exitStatus, 0);
    EXPECT_EQ(recorded.err, "vgafx: VGAFX_RECORD and VGAFX_DUMP name the same file \"" + same +
                                "\"; only VGAFX_RECORD is written\n");
    EXPECT_EQ(kit::readText(same).substr(0, 6), "GIF89a");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"same"});
}

// The same holds when the two names reach one file through links: a symbolic link (dangling,
// so that the file is made through it, or to a file already there), a hard link, a linked folder.
TEST(HostFaults, TwoSettingsNamingOneFileThroughLinksGetOneLine) {
    const struct {
        const char* what;
        void (*make)(const Folder& dir);
    } cases[] = {
        {"a dangling symbolic link",
         [](const Folder& dir) { fs::create_symlink("first", dir / "second"); }},
        {"a symbolic link to the file",
         [](const Folder& dir) {
             write(dir / "first", "old");
             fs::create_symlink(dir / "first", dir / "second");
         }},
        {"a hard link",
         [](const Folder& dir) {
             write(dir / "first", "old");
             fs::create_hard_link(dir / "first", dir / "second");
         }},
        {"a chain through a linked folder",
         [](const Folder& dir) {
             // second -> linked/../file, where linked is a/b: the file is a/file, not ./file.
             fs::create_directories(dir / "a/b");
             fs::create_directory_symlink("a/b", dir / "linked");
             fs::create_symlink("linked/../file", dir / "second");
             fs::create_symlink("a/file", dir / "first");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder dir;
        c.make(dir);
        const auto r = pixshow({{"VGAFX_DISPLAY", "none"},
                                {"VGAFX_KEY_AFTER", "2"},
                                {"VGAFX_SCREENSHOT", dir / "first"},
                                {"VGAFX_DUMP", dir / "second"}});
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.err, "vgafx: VGAFX_SCREENSHOT and VGAFX_DUMP name the same file \"" +
                             dir / "second" + "\"; only VGAFX_SCREENSHOT is written\n");
        EXPECT_EQ(kit::readText(dir / "first").substr(1, 3), "PNG");
    }
}

// A misspelt setting is named, with the setting meant, and the run goes on without it.
TEST(HostFaults, AnUnknownSettingIsNamedWithTheNearestOne) {
    const struct {
        const char* name;
        const char* meant;
    } cases[] = {{"VGAFX_SPEEED", "VGAFX_SPEED"},
                 {"VGAFX_KEYAFTER", "VGAFX_KEY_AFTER"},
                 {"VGAFX_SCREENSHOOT", "VGAFX_SCREENSHOT"},
                 {"VGAFX_RECORD_POLL", "VGAFX_RECORD_POLLS"},
                 {"VGAFX_DIPSLAY", "VGAFX_DISPLAY"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r =
            pixshow({{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "2"}, {c.name, "1"}});
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.out.substr(0, kBanner.size()), kBanner);
        EXPECT_EQ(r.err, "vgafx: " + std::string(c.name) +
                             " is not a setting; ignoring it (did you mean " + c.meant + "?)\n");
    }
}

// Output that goes nowhere: the banner is lost without a word, nothing crashes or hangs, and
// the status stays 0 (the program has done its work; only its farewell had no reader).
TEST(HostFaults, ClosedOrBrokenOutputEndsQuietly) {
    struct Case {
        const char* name;
        kit::Output output;
        bool closeAll;
    };
    const Case cases[] = {
        {"standard output closed", kit::Output::kClosed, false},
        {"broken pipe", kit::Output::kBrokenPipe, false},
        {"full device", kit::Output::kFullDevice, false},
        {"all three standard streams closed", kit::Output::kClosed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Options o;
        o.output = c.output;
        o.closeStderr = c.closeAll;
        if (c.closeAll) o.input = kit::Input::kClosed;
        const auto r = pixshow({{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", "50"}}, o);
        EXPECT_FALSE(r.hung);
        EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(r.err, "");
    }
}

// A long run keeps its memory flat: a hundred times as many passes need no more memory than the
// few pages of slack that loading and page-fault timing give.
TEST(HostFaults, MemoryStaysFlatOverALongRun) {
    const auto peakAfter = [](const char* passes) {
        kit::Options o;
        o.timeoutSeconds = 120;
        const auto r = pixshow({{"VGAFX_DISPLAY", "none"}, {"VGAFX_KEY_AFTER", passes}}, o);
        EXPECT_TRUE(r.exited && r.exitStatus == 0) << passes << " passes";
        return r.maxRssKb;
    };
    const long shortRun = peakAfter("10000");
    const long longRun = peakAfter("1000000");
    ASSERT_GT(shortRun, 0);
    EXPECT_LE(longRun - shortRun, 512)
        << "peak RSS " << shortRun << " KiB after 10^4 passes, " << longRun << " KiB after 10^6";
}

}  // namespace
