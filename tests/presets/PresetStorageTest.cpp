/*
 * Checks PresetManager's file-system side against a real temporary directory: existence tests,
 * recursive directory creation, directory listing, and saving and loading presets. Each test gets
 * a fresh TempDir, a LogCapture that collects logged lines, and an effect definition with one
 * float and one string parameter, parsed in SetUp before the test body runs. The save helper
 * writes both values through savePreset; tests then inspect the directory listing, file mode,
 * returned Outcome and captured log. The failure tests each break one step (a blocking file, a
 * directory in the way, an overlong name, a lowered file-size limit, a read-only directory) and
 * check that the earlier preset and the listing stay as they were.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileText.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "definition/XMLEffectDefinition.h"
#include "presets/PresetManager.h"

namespace {

using Values = std::map<std::string, ParameterValue>;

// Sorting makes comparisons independent of the order in which listDirectory returns entries.
std::vector<std::string> sortedEntries(const std::string& directory) {
    std::vector<std::string> names = PresetManager::listDirectory(directory);
    std::sort(names.begin(), names.end());
    return names;
}

class PresetStorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ASSERT_TRUE in SetUp stops the test before its body if parsing fails, since every save
        // passes this definition.
        ASSERT_TRUE(_definition.parseFromEmbeddedXML(
            "<effect name=\"Overlay Test\" category=\"Test\" version=\"1.0\"><parameters>"
            "<parameter name=\"radius\" type=\"float\"/>"
            "<parameter name=\"title\" type=\"string\"/>"
            "</parameters><pipeline><process><cuda file=\"k.cu\"/></process></pipeline></effect>"));
    }

    // The effect name and version passed here match the definition's XML; title defaults to "t" so
    // most tests only vary radius.
    Outcome save(const std::string& path, double radius, const std::string& title = "t") {
        const Values values = {{"radius", ParameterValue(radius)},
                               {"title", ParameterValue(title)}};
        return PresetManager::savePreset(path, "Overlay Test", "1.0", values, _definition);
    }

    // Every path in these tests is rooted here; the / operator joins a relative name onto the
    // directory and yields a std::string.
    TempDir _dir;
    // text() returns everything logged since the fixture was built, so tests search it with find
    // rather than comparing it whole.
    LogCapture _log;
    XMLEffectDefinition _definition;
};

TEST_F(PresetStorageTest, FileExistsForFilesAndDirectoriesOnly) {
    ASSERT_TRUE(writeFileText(_dir / "a.xml", "x"));
    EXPECT_TRUE(PresetManager::fileExists(_dir / "a.xml"));
    // A directory counts as existing, not just a regular file.
    EXPECT_TRUE(PresetManager::fileExists(_dir.path()));
    EXPECT_FALSE(PresetManager::fileExists(_dir / "missing.xml"));
    // An empty path reports false.
    EXPECT_FALSE(PresetManager::fileExists(""));
}

TEST_F(PresetStorageTest, CreateDirectoryRecursiveMakesEveryMissingLevel) {
    // Covers three new levels at once, a trailing slash, an already existing prefix and the root
    // itself; an existing directory counts as success.
    for (const std::string& path : {_dir / "a/b/c", _dir / "d/e/", _dir / "a/b", _dir.path()}) {
        EXPECT_TRUE(PresetManager::createDirectoryRecursive(path)) << path;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << path;
    }
    ASSERT_TRUE(writeFileText(_dir / "file", "x"));
    // A regular file in the middle of the path makes creation fail.
    EXPECT_FALSE(PresetManager::createDirectoryRecursive(_dir / "file/sub"));
}

TEST_F(PresetStorageTest, ListDirectoryYieldsEveryEntryButDotAndDotDot) {
    ASSERT_TRUE(writeFileText(_dir / "a.xml", "x"));
    ASSERT_TRUE(writeFileText(_dir / "notes.txt", "x"));
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(_dir / "old"));
    // Subdirectories are listed alongside files, and only bare names are returned.
    EXPECT_EQ(sortedEntries(_dir.path()), (std::vector<std::string>{"a.xml", "notes.txt", "old"}));
    EXPECT_TRUE(PresetManager::listDirectory(_dir / "old").empty());
    EXPECT_TRUE(PresetManager::listDirectory(_dir / "missing").empty());
    // A missing directory and a regular file both give an empty list rather than an error.
    EXPECT_TRUE(PresetManager::listDirectory(_dir / "a.xml").empty());
}

TEST_F(PresetStorageTest, SaveCreatesTheDirectoryAndOverwritesAnExistingPreset) {
    // None of the intermediate directories exist yet, so the first save must create all of them.
    const std::string path = _dir / "home/.config/corvane/presets/Overlay Test/glow.xml";
    ASSERT_TRUE(save(path, 0.25));
    ASSERT_TRUE(save(path, 0.5));

    Values values;
    std::string effect, version;
    ASSERT_TRUE(PresetManager::loadPreset(path, values, effect, version));
    ASSERT_EQ(values.count("radius"), 1u);
    // Reading back 0.5 shows that the second save replaced the first.
    EXPECT_EQ(values.at("radius").asDouble(), 0.5);
    // Only the preset itself: no temporary file is left beside it.
    EXPECT_EQ(sortedEntries(_dir / "home/.config/corvane/presets/Overlay Test"),
              std::vector<std::string>{"glow.xml"});
    // An ordinary document, readable by others like any file the user saves.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masking keeps only the permission bits; 0644 is owner read-write, everyone else read-only.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(PresetStorageTest, SaveFailsWhenTheDirectoryCannotBeCreated) {
    ASSERT_TRUE(writeFileText(_dir / "file", "x"));
    // file/sub cannot be made because file is a regular file; the log names the preset's
    // directory, not the blocking file.
    EXPECT_FALSE(save(_dir / "file/sub/p.xml", 0.5));
    EXPECT_NE(_log.text().find("[ERROR] Failed to create preset directory: " + (_dir / "file/sub") +
                               "\n"),
              std::string::npos);
}

TEST_F(PresetStorageTest, SaveOntoADirectoryFailsAndLeavesNothingBehind) {
    const std::string target = _dir / "taken.xml";
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(target));
    // A directory already at the target path is not replaced.
    EXPECT_FALSE(save(target, 0.5));
    // With a trailing slash the directory part is still created (trailing appears in the listing
    // below), but no file is written into it.
    EXPECT_FALSE(save(_dir / "trailing/", 0.5));

    EXPECT_EQ(sortedEntries(_dir.path()), (std::vector<std::string>{"taken.xml", "trailing"}));
    // Neither directory receives a leftover temporary file.
    EXPECT_TRUE(PresetManager::listDirectory(target).empty());
    EXPECT_TRUE(PresetManager::listDirectory(_dir / "trailing").empty());
    EXPECT_NE(_log.text().find("[ERROR] Failed to save preset: " + target + "\n"),
              std::string::npos);
}

// Each way a save can fail says why, with the system's error text, in the log
// (at the error level) and to the caller.
TEST_F(PresetStorageTest, AFailedSaveGivesItsReason) {
    ASSERT_TRUE(writeFileText(_dir / "home_file", "not a folder"));
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(_dir / "taken.xml"));
    struct Case {
        std::string path;
        std::string logLine;
        std::string reason;
    };
    // 300 bytes plus ".xml" goes past the usual 255-byte file-name limit; only the system's error
    // text is fixed there, so the expected reason starts at the colon.
    const std::vector<Case> cases = {
        {_dir / "home_file/.config/p.xml",
         "[ERROR] Failed to create preset directory: " + (_dir / "home_file/.config"),
         "cannot create " + (_dir / "home_file/.config") + ": Not a directory"},
        {_dir / "taken.xml", "[ERROR] Failed to save preset: " + (_dir / "taken.xml"),
         "cannot replace " + (_dir / "taken.xml") + ": Is a directory"},
        {_dir / (std::string(300, 'n') + ".xml"),
         "[ERROR] Failed to save preset: " + (_dir / (std::string(300, 'n') + ".xml")),
         ": File name too long"},
    };
    for (const Case& c : cases) {
        // Only the log written during this iteration is searched, so one case's lines cannot
        // satisfy a later case.
        const std::size_t logBefore = _log.text().size();
        const Outcome saved =
            PresetManager::savePreset(c.path, "Overlay Test", "1.0", {}, _definition);
        ASSERT_FALSE(saved);
        const std::string& failure = saved.failure().message;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
        const std::string log = _log.text().substr(logBefore);
        // The reason line must directly follow the step's own line and repeat the caller's message
        // word for word.
        EXPECT_NE(log.find(c.logLine + "\n[ERROR] Preset write error: " + failure + "\n"),
                  std::string::npos)
            << log;
    }
    // No case leaves anything behind: neither .config nor the overlong file appears.
    EXPECT_EQ(sortedEntries(_dir.path()), (std::vector<std::string>{"home_file", "taken.xml"}));
}

// Lowers the file size limit so that writes past it fail with EFBIG (instead
// of the signal) and restores both afterwards.
class FileSizeLimit {
  public:
    // Ignoring SIGXFSZ first makes a write past the limit return EFBIG instead of ending the
    // process; the old limit is saved so the destructor can put it back.
    explicit FileSizeLimit(rlim_t bytes) {
        _oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_old);
        rlimit lowered = _old;
        lowered.rlim_cur = bytes;
        // setrlimit can fail, and active() reports that so the test stops instead of passing
        // without a limit in force.
        _active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Copying is deleted so the old limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Undoes the constructor in reverse: limit first, then the signal handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        ::signal(SIGXFSZ, _oldHandler);
    }
    bool active() const { return _active; }

  private:
    rlimit _old{};
    sighandler_t _oldHandler = SIG_DFL;
    bool _active = false;
};

TEST_F(PresetStorageTest, FailedWriteKeepsThePreviousPresetIntact) {
    const std::string path = _dir / "keep.xml";
    ASSERT_TRUE(save(path, 0.25, "old"));
    const std::string before = readFileText(path);

    // The new preset is far larger than the limit, the old one and the log.
    constexpr rlim_t LIMIT = 256 * 1024;
    // 4 x 256 KiB gives a 1 MiB title, so the new file exceeds the limit whatever the XML around
    // it adds.
    const std::string bigTitle(4 * LIMIT, 'x');
    {
        // The inner scope restores the limit before the old file is read back and compared.
        FileSizeLimit limit(LIMIT);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(save(path, 0.5, bigTitle));
    }
    // Byte-for-byte equality shows the old preset was neither truncated nor partly overwritten.
    EXPECT_EQ(readFileText(path), before);
    EXPECT_EQ(sortedEntries(_dir.path()), std::vector<std::string>{"keep.xml"});
    EXPECT_NE(_log.text().find("[ERROR] Failed to save preset: " + path + "\n"), std::string::npos);
}

// Root ignores directory permissions, so the failure this test needs would not happen.
TEST_F(PresetStorageTest, ReadOnlyDirectoryKeepsThePreviousPreset) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the super-user";
    }
    const std::string directory = _dir / "locked";
    const std::string path = directory + "/keep.xml";
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(directory));
    ASSERT_TRUE(save(path, 0.25));
    const std::string before = readFileText(path);
    // 0555 keeps the directory readable and searchable but forbids creating or renaming entries in
    // it; the preset file keeps its own 0644 mode.
    ASSERT_EQ(::chmod(directory.c_str(), 0555), 0);

    EXPECT_FALSE(save(path, 0.5));
    EXPECT_EQ(readFileText(path), before);
    // The listing shows that no temporary file was left in the locked directory.
    EXPECT_EQ(sortedEntries(directory), std::vector<std::string>{"keep.xml"});
}

TEST_F(PresetStorageTest, PathsWithANulCharacterAreRefusedBeforeTouchingTheDisk) {
    // Cut at the NUL, the path would name "<dir>/sub" and "<dir>/a".
    const std::vector<std::string> paths = {
        _dir / std::string("sub\0/p.xml", 10),
        _dir / std::string("a\0.xml", 6),
    };
    for (const std::string& path : paths) {
        EXPECT_FALSE(save(path, 0.5));
    }
    // Not even the sub directory is created, so the refusal happens before any file-system call.
    EXPECT_TRUE(PresetManager::listDirectory(_dir.path()).empty());
}

}  // namespace
