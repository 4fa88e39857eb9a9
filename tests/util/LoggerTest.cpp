/*
 * Tests the process-wide Logger: the four-line session header, filtering by level, when lines
 * reach the disk, parsing a level from text, renaming and rotating log files, leaving alone links,
 * FIFOs, folders and foreign files found at its paths, whole lines under concurrent writes and
 * renames, and behaviour before any name is set and at exit. Each test takes effect names with the
 * process id from the LoggerTest fixture, which removes the log and old-log files afterwards.
 * Files are read back with readLines, or bodyLines to skip the header; the start-up and exit cases
 * run in child processes through death tests.
 */
#include "util/Logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every session log opens with this many lines: the started banner, the session time, the log file
// path and the debug level.
constexpr std::size_t kHeaderLines = 4;

// A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines come without their newline; a missing file gives no lines.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines a session wrote after its header.
std::vector<std::string> bodyLines(const std::string& path) {
    // A file shorter than the header, a missing one included, records a non-fatal failure and
    // yields an empty body, so the caller still gets a value to compare.
    std::vector<std::string> lines = readLines(path);
    if (lines.size() < kHeaderLines) {
        ADD_FAILURE() << path << " has no complete header";
        return {};
    }
    return std::vector<std::string>(lines.begin() + kHeaderLines, lines.end());
}

// '#' in the pattern stands for any decimal digit.
bool matchesDigitPattern(const std::string& text, const std::string& pattern) {
    // Equal lengths are required first, so the loop can index both strings. Example: "12:34"
    // matches "##:##", "1:234" does not.
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '#' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// The line that message i of thread t makes in the concurrency test.
std::string threadLine(int t, int i, const std::string& payload) {
    const char* tag = i % 3 == 0 ? "[ERROR] " : (i % 3 == 1 ? "[INFO] " : "[DEBUG] ");
    return tag + ("thread " + std::to_string(t) + " line " + std::to_string(i) + " " + payload);
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line runs.
    std::ofstream(path, std::ios::binary) << text;
}

// lstat examines the path itself, so a link is reported as a link and not as the file it points
// to.
bool isSymlink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// With lstat, a link that points to a regular file does not count as one.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Every test logs under effect names of its own (with the process id, so that
// parallel runs never share a file) and removes what it made. The logger is a
// process-wide singleton: each test sets the level and the name it relies on.
class LoggerTest : public ::testing::Test {
  protected:
    // Removes both log paths of every name handed out and every scratch path, whether or not the
    // test made them; a missing file only makes std::remove return an error that is ignored.
    void TearDown() override {
        for (const std::string& name : _names) {
            std::remove(Logger::logPath(name).c_str());
            std::remove(Logger::oldLogPath(name).c_str());
        }
        for (const std::string& path : _paths) {
            std::remove(path.c_str());
        }
    }

    // Leftovers of an earlier run are removed from both paths before the name is used, so each
    // test starts with neither file present.
    std::string effectName(const std::string& what) {
        std::string name = "ofxfw_test_logger_" + what + "_" + std::to_string(::getpid());
        std::remove(Logger::logPath(name).c_str());
        std::remove(Logger::oldLogPath(name).c_str());
        _names.push_back(name);
        return name;
    }

    // Removed at the end of the test (std::remove also removes empty folders).
    std::string scratchPath(const std::string& what) {
        // Scratch files live in /tmp beside the logs and carry the process id for the same reason
        // as the effect names.
        std::string path = "/tmp/ofxfw_test_logger_" + what + "_" + std::to_string(::getpid());
        std::remove(path.c_str());
        _paths.push_back(path);
        return path;
    }

    Logger& log() { return *Logger::getInstance(); }

  private:
    std::vector<std::string> _names;
    std::vector<std::string> _paths;
};

TEST_F(LoggerTest, HeaderNamesTheEffectThePathAndTheLevel) {
    struct Case {
        LogLevel level;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {LogLevel::Debug, "DEBUG"}, {LogLevel::Info, "INFO"}, {LogLevel::Error, "ERROR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string name = effectName(std::string("header_") + c.shown);
        // The level is set before the name because the header written by setEffectName records the
        // level in force at that moment.
        log().setDebugLevel(c.level);
        log().setEffectName(name);
        EXPECT_EQ(log().effectName(), name);

        // The header is flushed, so it is on disk before any later flush.
        const std::vector<std::string> lines = readLines(Logger::logPath(name));
        // ASSERT ends the test when the header is incomplete, so the lines below never index past
        // the end.
        ASSERT_EQ(lines.size(), kHeaderLines);
        EXPECT_EQ(lines[0], "=== " + name + " Plugin Session Started ===");
        // Only the shape of the time is checked, since the clock value cannot be known.
        EXPECT_TRUE(matchesDigitPattern(lines[1], "Session time: ####-##-## ##:##:##")) << lines[1];
        EXPECT_EQ(lines[2], "Log file: /tmp/" + name + "_plugin_log.txt");
        EXPECT_EQ(lines[3], std::string("Debug level: ") + c.shown);
    }
}

TEST_F(LoggerTest, WritesOnlyMessagesWithinTheLevel) {
    struct Case {
        LogLevel level;
        const char* label;
        std::vector<std::string> expected;
    };
    // Each level includes those above it: Error writes only errors, Info adds info, Debug adds
    // both debug forms. A caller's own "[DEBUG] " prefix is kept, so the tag shows twice.
    const std::vector<Case> cases = {
        {LogLevel::Error, "error", {"[ERROR] error 1 e"}},
        {LogLevel::Info, "info", {"[ERROR] error 1 e", "[INFO] info 2 i"}},
        {LogLevel::Debug,
         "debug",
         {"[ERROR] error 1 e", "[INFO] info 2 i", "[DEBUG] debug 3 d", "[DEBUG] debug-only 4 o",
          "[DEBUG] [DEBUG] tagged by the caller"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = effectName(std::string("levels_") + c.label);
        log().setDebugLevel(c.level);
        log().setEffectName(name);
        log().logMessage(LogLevel::Error, "error %d %s", 1, "e");
        log().logMessage(LogLevel::Info, "info %d %s", 2, "i");
        log().logMessage(LogLevel::Debug, "debug %d %s", 3, "d");
        // The form without a level logs at debug level, as the expected lines show.
        log().logMessage("debug-only %d %s", 4, "o");
        log().logMessage("[DEBUG] tagged by the caller");
        // Info and debug lines stay buffered until this flush, so reading before it would miss
        // them.
        log().flush();
        EXPECT_EQ(bodyLines(Logger::logPath(name)), c.expected);
    }
}

TEST_F(LoggerTest, ErrorLinesReachTheDiskAtOnceOthersWaitForAFlush) {
    const std::string name = effectName("flush");
    const std::string path = Logger::logPath(name);
    log().setDebugLevel(LogLevel::Debug);
    log().setEffectName(name);

    log().logMessage(LogLevel::Info, "held back");
    // The info line is still buffered, so the file holds only the header.
    EXPECT_EQ(bodyLines(path), std::vector<std::string>{});

    // Flushing the error also pushes out what was buffered before it.
    log().logMessage(LogLevel::Error, "urgent %d", 7);
    EXPECT_EQ(bodyLines(path), (std::vector<std::string>{"[INFO] held back", "[ERROR] urgent 7"}));

    log().logMessage("debug line");
    // A debug line is held back too: two body lines remain until the next flush.
    EXPECT_EQ(bodyLines(path).size(), 2u);
    log().flush();
    EXPECT_EQ(bodyLines(path), (std::vector<std::string>{"[INFO] held back", "[ERROR] urgent 7",
                                                         "[DEBUG] debug line"}));
}

TEST_F(LoggerTest, SetsTheLevelFromTextWithoutWritingALine) {
    struct Case {
        const char* text;
        LogLevel expected;
    };
    // Only the three level words are taken, in any letter case; anything else, including
    // surrounding spaces, empty text and other words, gives Error.
    const std::vector<Case> cases = {
        {"DEBUG", LogLevel::Debug},   {"Debug", LogLevel::Debug},   {"debug", LogLevel::Debug},
        {"INFO", LogLevel::Info},     {"iNfO", LogLevel::Info},     {"info", LogLevel::Info},
        {"error", LogLevel::Error},   {"ERROR", LogLevel::Error},   {"none", LogLevel::Error},
        {"verbose", LogLevel::Error}, {"", LogLevel::Error},        {" debug", LogLevel::Error},
        {"debug ", LogLevel::Error},  {"warning", LogLevel::Error},
    };
    const std::string name = effectName("level_text");
    log().setEffectName(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Start from a different level so that a call that does nothing shows.
        log().setDebugLevel(c.expected == LogLevel::Debug ? LogLevel::Error : LogLevel::Debug);
        log().setDebugLevel(std::string(c.text));
        EXPECT_EQ(log().debugLevel(), c.expected);
    }
    log().flush();
    // Parsing text writes nothing, so after the flush only the header remains.
    EXPECT_EQ(readLines(Logger::logPath(name)).size(), kHeaderLines);
}

TEST_F(LoggerTest, RenamingWritesTheSwitchLineAndRotatesTheNewLog) {
    const std::string first = effectName("rename_from");
    // Spaces and capitals are kept in the file name.
    const std::string second = effectName("Rename To");
    // A stale file at the second name's log path shows that setEffectName moves the existing log
    // to the old-log path before starting a new one.
    writeFile(Logger::logPath(second), "stale log of the second name\n");

    // The switch line is written whatever the level.
    log().setDebugLevel(LogLevel::Error);
    log().setEffectName(first);
    // This line is filtered out at Error level, so the first log holds only the switch line.
    log().logMessage(LogLevel::Info, "filtered out");
    log().setEffectName(second);
    EXPECT_EQ(log().effectName(), second);

    // The switch line carries the info tag although the level is Error.
    EXPECT_EQ(bodyLines(Logger::logPath(first)),
              std::vector<std::string>{"[INFO] === Switching to new effect: " + second + " ==="});
    EXPECT_EQ(readFile(Logger::oldLogPath(second)), "stale log of the second name\n");
    const std::vector<std::string> lines = readLines(Logger::logPath(second));
    ASSERT_EQ(lines.size(), kHeaderLines);
    EXPECT_EQ(lines[0], "=== " + second + " Plugin Session Started ===");
    EXPECT_EQ(lines[2], "Log file: /tmp/" + second + "_plugin_log.txt");
}

TEST_F(LoggerTest, SettingTheSameNameAgainStartsAFreshLog) {
    const std::string name = effectName("same_name");
    log().setDebugLevel(LogLevel::Info);
    log().setEffectName(name);
    log().logMessage(LogLevel::Info, "first session");
    // Setting the same name again turns the current log, ending with its switch line, into the old
    // log and starts a new one with a fresh header.
    log().setEffectName(name);

    EXPECT_EQ(bodyLines(Logger::oldLogPath(name)),
              (std::vector<std::string>{"[INFO] first session",
                                        "[INFO] === Switching to new effect: " + name + " ==="}));
    const std::vector<std::string> fresh = readLines(Logger::logPath(name));
    ASSERT_EQ(fresh.size(), kHeaderLines);
    EXPECT_EQ(fresh[0], "=== " + name + " Plugin Session Started ===");
}

TEST_F(LoggerTest, ALogThatCannotBeOpenedStaysSilentUntilTheNextName) {
    const std::string before = effectName("before_failure");
    const std::string after = effectName("after_failure");
    // A name with a slash leads into a folder under /tmp that does not exist, so the log file
    // cannot be opened.
    const std::string unopenable =
        "ofxfw_test_logger_missing_dir_" + std::to_string(::getpid()) + "/effect";
    log().setDebugLevel(LogLevel::Info);
    log().setEffectName(before);
    log().setEffectName(unopenable);
    // The name is taken even though no file opened.
    EXPECT_EQ(log().effectName(), unopenable);
    // Neither message reaches any file: the before log holds only its switch line and the after
    // log only its header.
    log().logMessage(LogLevel::Error, "lost while silent");
    log().logMessage(LogLevel::Info, "also lost");
    log().flush();
    log().setEffectName(after);

    EXPECT_EQ(
        bodyLines(Logger::logPath(before)),
        std::vector<std::string>{"[INFO] === Switching to new effect: " + unopenable + " ==="});
    EXPECT_EQ(readLines(Logger::logPath(after)).size(), kHeaderLines);
}

// A link planted at the predictable log path by someone else cannot be moved
// aside (the sticky /tmp forbids it); a folder at the old-log path makes the
// rotation fail the same way here.
TEST_F(LoggerTest, DoesNotFollowALinkPlantedAtTheLogPath) {
    const std::string name = effectName("planted_link");
    const std::string target = scratchPath("link_target.txt");
    writeFile(target, "not the logger's\n");
    // Both entries must be created for the case to mean anything; ASSERT ends the test otherwise.
    ASSERT_EQ(::mkdir(Logger::oldLogPath(name).c_str(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), Logger::logPath(name).c_str()), 0);

    log().setDebugLevel(LogLevel::Debug);
    log().setEffectName(name);
    log().logMessage(LogLevel::Error, "must go nowhere");
    log().flush();

    // The target keeps its text, the link is still in place and the name is still taken, so the
    // logger stays silent without failing the call.
    EXPECT_EQ(readFile(target), "not the logger's\n");
    EXPECT_TRUE(isSymlink(Logger::logPath(name)));
    EXPECT_EQ(log().effectName(), name);
}

TEST_F(LoggerTest, DoesNotWriteIntoAFifoPlantedAtTheLogPath) {
    const std::string name = effectName("planted_fifo");
    ASSERT_EQ(::mkdir(Logger::oldLogPath(name).c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(Logger::logPath(name).c_str(), 0600), 0);
    // A reader keeps the writer's open from blocking, so a logger that took the
    // FIFO for its log would show here as data rather than as a hang.
    const int reader = ::open(Logger::logPath(name).c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    log().setDebugLevel(LogLevel::Debug);
    log().setEffectName(name);
    log().logMessage(LogLevel::Error, "must go nowhere");
    log().flush();

    char buffer[64];
    // With nothing written, read returns 0 when no writer is open, or -1 with no data under
    // O_NONBLOCK; both pass.
    EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
    ::close(reader);
}

// What stands at the log path (or at the old-log path) that is not the
// running user's own log stays exactly as it is, and the log stays closed: a
// host running as root must not move or replace other users' files.
struct PlantedCase {
    // Names the case in gtest output and the instance name, and is part of the effect and scratch
    // names.
    const char* what;
    // Makes the thing at `path`; false when this system cannot (not root).
    std::function<bool(const std::string& path, const std::string& scratch)> plant;
    // Plants at the old-log path, with an own log at the log path.
    bool atOldPath;
};

// Lets gtest print a case by its name instead of the raw bytes of a struct holding a
// std::function.
void PrintTo(const PlantedCase& c, std::ostream* os) {
    *os << c.what;
}

// Keeps the fixture's naming and cleanup and takes one PlantedCase per instance.
class LoggerPlantedTest : public LoggerTest, public testing::WithParamInterface<PlantedCase> {};

// Owned by another user: only the super-user can make such a file here.
bool plantForeignFile(const std::string& path) {
    writeFile(path, "someone else's\n");
    // Changing the owner to another user id succeeds only with the privilege to give files away;
    // without it the test skips the case.
    return ::chown(path.c_str(), 65534, 65534) == 0;
}

TEST_P(LoggerPlantedTest, StaysWhereItIsAndTheLogStaysClosed) {
    const PlantedCase& c = GetParam();
    const std::string name = effectName(std::string("planted_") + c.what);
    const std::string scratch = scratchPath(std::string("planted_") + c.what);
    const std::string ownLog = Logger::logPath(name);
    // At the old-log path the planted entry sits beside an own log; otherwise it stands at the log
    // path itself.
    const std::string planted = c.atOldPath ? Logger::oldLogPath(name) : ownLog;
    if (c.atOldPath) {
        writeFile(ownLog, "own earlier log\n");
    }
    // GTEST_SKIP returns from the test, so nothing below runs for a case that cannot be set up.
    if (!c.plant(planted, scratch)) {
        GTEST_SKIP() << "cannot plant " << c.what << " here";
    }
    // lstat records the entry itself, so inode, mode and owner compared afterwards show whether it
    // was replaced, moved or changed.
    struct stat before {};
    ASSERT_EQ(::lstat(planted.c_str(), &before), 0);

    log().setDebugLevel(LogLevel::Debug);
    log().setEffectName(name);
    log().logMessage(LogLevel::Error, "must go nowhere");
    log().flush();

    struct stat after {};
    ASSERT_EQ(::lstat(planted.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    // Only a regular file is read for the message, since reading a FIFO could block; folders and
    // links are judged by their stat alone.
    if (S_ISREG(after.st_mode)) {
        EXPECT_EQ(readFile(planted).find("must go nowhere"), std::string::npos);
    }
    if (c.atOldPath) {
        EXPECT_EQ(readFile(ownLog), "own earlier log\n");
    }
    // In the own_link case the scratch file is the link's target; in the others it does not exist
    // and reads as empty.
    EXPECT_EQ(readFile(scratch).find("must go nowhere"), std::string::npos);
    std::remove(planted.c_str());
}

// The instance name comes from what, so each instance reads as the thing planted.
INSTANTIATE_TEST_SUITE_P(
    Things, LoggerPlantedTest,
    testing::Values(PlantedCase{"own_link",
                                [](const std::string& path, const std::string& scratch) {
                                    writeFile(scratch, "untouched\n");
                                    // The link points to the scratch file, so any write through it
                                    // would show in the final check.
                                    return ::symlink(scratch.c_str(), path.c_str()) == 0;
                                },
                                false},
                    PlantedCase{"directory",
                                [](const std::string& path, const std::string&) {
                                    return ::mkdir(path.c_str(), 0700) == 0;
                                },
                                false},
                    PlantedCase{"fifo",
                                [](const std::string& path, const std::string&) {
                                    return ::mkfifo(path.c_str(), 0600) == 0;
                                },
                                false},
                    PlantedCase{"foreign_file",
                                [](const std::string& path, const std::string&) {
                                    return plantForeignFile(path);
                                },
                                false},
                    PlantedCase{"directory_at_the_old_log",
                                [](const std::string& path, const std::string&) {
                                    return ::mkdir(path.c_str(), 0700) == 0;
                                },
                                true},
                    PlantedCase{"foreign_file_at_the_old_log",
                                [](const std::string& path, const std::string&) {
                                    return plantForeignFile(path);
                                },
                                true}),
    [](const testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.what); });

TEST_F(LoggerTest, ReplacesItsOwnOldLogAndLinkButNeverFollowsTheLink) {
    const std::string name = effectName("own_old_link");
    const std::string target = scratchPath("own_old_link_target.txt");
    writeFile(target, "untouched\n");
    // The old-log path is a link of the running user's own; rotation must replace that link with
    // the previous log, not write into its target.
    ASSERT_EQ(::symlink(target.c_str(), Logger::oldLogPath(name).c_str()), 0);
    writeFile(Logger::logPath(name), "previous session\n");

    log().setDebugLevel(LogLevel::Info);
    log().setEffectName(name);
    // An error line reaches the disk at once, so no flush is needed before reading.
    log().logMessage(LogLevel::Error, "into the new file");

    EXPECT_EQ(readFile(target), "untouched\n");
    EXPECT_EQ(readFile(Logger::oldLogPath(name)), "previous session\n");
    EXPECT_TRUE(isRegularFile(Logger::oldLogPath(name)));
    EXPECT_EQ(bodyLines(Logger::logPath(name)),
              std::vector<std::string>{"[ERROR] into the new file"});
}

TEST_F(LoggerTest, ConcurrentMessagesAndRenamesKeepEveryLineWhole) {
    constexpr int kThreads = 6;
    constexpr int kLinesPerThread = 400;
    constexpr int kRenames = 12;
    // A long payload makes each line large, so interleaved writes from several threads would break
    // a line's text.
    const std::string payload(150, 'x');
    std::vector<std::string> names;
    // kRenames + 1 names: the first, then one for each rename.
    for (int n = 0; n <= kRenames; ++n) {
        names.push_back(effectName("threads_" + std::to_string(n)));
    }
    log().setDebugLevel(LogLevel::Debug);
    log().setEffectName(names[0]);

    std::atomic<int> written{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                // Mix flushing lines with buffered ones and the debug-only form.
                if (i % 3 == 0) {
                    log().logMessage(LogLevel::Error, "thread %d line %d %s", t, i,
                                     payload.c_str());
                } else if (i % 3 == 1) {
                    log().logMessage(LogLevel::Info, "thread %d line %d %s", t, i, payload.c_str());
                } else {
                    log().logMessage("thread %d line %d %s", t, i, payload.c_str());
                }
                ++written;
            }
        });
    }
    // Switch files while the threads write, spread over their progress.
    for (int n = 1; n <= kRenames; ++n) {
        // Each rename waits for its share of all messages: n = 1 waits for 1 * 6 * 400 / 13 = 184,
        // and n = 12 for 28800 / 13 = 2215.
        while (written.load() < n * kThreads * kLinesPerThread / (kRenames + 1)) {
            std::this_thread::yield();
        }
        log().setEffectName(names[n]);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Buffered info and debug lines of the last file reach the disk only here.
    log().flush();

    // Every message lands whole in exactly one of the files.
    std::set<std::pair<int, int>> seen;
    std::size_t messages = 0;
    for (int n = 0; n <= kRenames; ++n) {
        std::vector<std::string> lines = bodyLines(Logger::logPath(names[n]));
        // Every file but the last must end with the switch line naming the next effect, so no
        // message landed in it after the switch.
        if (n < kRenames) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.back(), "[INFO] === Switching to new effect: " + names[n + 1] + " ===");
            lines.pop_back();
        }
        for (const std::string& text : lines) {
            const std::size_t start = text.find("thread ");
            int t = -1;
            int i = -1;
            // A line without the thread and line fields ends the test, since t and i would be
            // meaningless.
            ASSERT_TRUE(start != std::string::npos &&
                        std::sscanf(text.c_str() + start, "thread %d line %d", &t, &i) == 2)
                << text;
            // Comparing with the rebuilt line checks the tag and the whole payload.
            EXPECT_EQ(text, threadLine(t, i, payload));
            seen.emplace(t, i);
            ++messages;
        }
    }
    // A count equal to all messages and a set as large as the count mean each message appears
    // once, none lost and none duplicated.
    EXPECT_EQ(messages, static_cast<std::size_t>(kThreads * kLinesPerThread));
    EXPECT_EQ(seen.size(), messages);
}

// Runs in a freshly started copy of this test program, where nothing has used
// the logger yet; reports through its exit status.
void logBeforeAnyNameThenExit() {
    // Named with the child's own process id, apart from the fixture's names.
    const std::string name = "ofxfw_test_logger_early_" + std::to_string(::getpid());
    const std::string path = Logger::logPath(name);
    Logger& log = *Logger::getInstance();
    // Exit code 2 marks a logger that already had a name when the child started.
    if (log.effectName() != "UnknownEffect") {
        std::exit(2);
    }
    log.setDebugLevel(LogLevel::Debug);
    // With no name set yet, every level is dropped; the later log must hold only its header.
    log.logMessage(LogLevel::Error, "dropped error");
    log.logMessage(LogLevel::Info, "dropped info");
    log.logMessage("dropped debug");
    log.flush();
    log.setEffectName(name);
    log.flush();
    const std::vector<std::string> lines = readLines(path);
    std::remove(path.c_str());
    std::remove(Logger::oldLogPath(name).c_str());
    // Exits with 0 only when the new log holds exactly the header.
    std::exit(lines.size() == kHeaderLines ? 0 : 1);
}

TEST_F(LoggerTest, DropsMessagesLoggedBeforeAnyEffectName) {
    // The threadsafe style runs the child as a new copy of this program, so its singleton has not
    // been used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(logBeforeAnyNameThenExit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(LoggerTest, WritesTheDestroyedLineAtExitOnlyFromInfoUp) {
    struct Case {
        LogLevel level;
        const char* label;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {LogLevel::Error, "error", {"[ERROR] last words"}},
        {LogLevel::Info, "info", {"[ERROR] last words", "[INFO] === Logger Destroyed ==="}},
        {LogLevel::Debug, "debug", {"[ERROR] last words", "[INFO] === Logger Destroyed ==="}},
    };
    // The child is a fork of this process and inherits the effect name below.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = effectName(std::string("destroyed_") + c.label);
        // Nothing buffered may be written twice, by this process and its child.
        log().flush();
        // The child sets level and name, logs an error and exits; the line written at exit appears
        // only at Info or Debug, as the cases expect.
        EXPECT_EXIT(
            {
                log().setDebugLevel(c.level);
                log().setEffectName(name);
                log().logMessage(LogLevel::Error, "last words");
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        // The parent reads the file after the child has exited, so every line written at exit is
        // already on disk.
        EXPECT_EQ(bodyLines(Logger::logPath(name)), c.expected);
    }
}

}  // namespace
