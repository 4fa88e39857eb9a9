// `ofxdef check` on inputs that are no definition text at all: every one ends
// in exit status 1 and a message, never in a signal, a hang or unbounded
// memory (runOfxdef kills a run that outlives its deadline and caps its
// address space).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>

#include "OfxdefRun.h"
#include "presets/FileText.h"
#include "presets/TempDir.h"

namespace {

void expectRefused(const OfxdefRun& run, const std::string& message) {
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
}

// A byte sequence that is not UTF-8, placed somewhere in a definition.
struct ByteCase {
    const char* name;
    std::string text;
    // Where the first bad byte is, and what it is.
    std::string error;
};

void PrintTo(const ByteCase& c, std::ostream* os) {
    *os << c.name;
}

class OfxdefBytesTest : public testing::TestWithParam<ByteCase> {};

TEST_P(OfxdefBytesTest, GivesALocatedError) {
    TempDir directory;
    const std::string path = directory / "effect.xml";
    ASSERT_TRUE(writeFileText(path, GetParam().text));
    expectRefused(runOfxdef({"check", path}), path + ":" + GetParam().error);
}

// Line 2 holds the bad bytes; everything else is a valid definition.
std::string withLine2(const std::string& line) {
    return "<effect name=\"T\" category=\"C\">\n" + line + "\n<pipeline/>\n</effect>\n";
}

const std::string kLatin1 = "caf\xe9";

INSTANTIATE_TEST_SUITE_P(
    Placements, OfxdefBytesTest,
    testing::Values(
        ByteCase{"latin1_in_text", withLine2("<description>" + kLatin1 + "</description>"),
                 "2:17: error: byte 0xE9 is not valid UTF-8; a definition must be UTF-8 text\n"},
        ByteCase{"ff_in_an_attribute_value",
                 withLine2("<parameters><parameter name=\"g\xff\" type=\"float\"/></parameters>"),
                 "2:31: error: byte 0xFF is not valid UTF-8"},
        ByteCase{"latin1_in_an_element_name",
                 withLine2("<parameters><" + kLatin1 + "/></parameters>"),
                 "2:17: error: byte 0xE9"},
        ByteCase{"latin1_in_an_attribute_name", withLine2("<parameters x" + kLatin1 + "=\"1\"/>"),
                 "2:17: error: byte 0xE9"},
        ByteCase{"latin1_in_a_comment", withLine2("<!-- " + kLatin1 + " -->"),
                 "2:9: error: byte 0xE9"},
        ByteCase{"latin1_in_cdata",
                 withLine2("<description><![CDATA[" + kLatin1 + "]]></description>"),
                 "2:26: error: byte 0xE9"},
        ByteCase{"overlong_slash", withLine2("<description>\xc0\xaf</description>"),
                 "2:14: error: byte 0xC0"},
        ByteCase{"utf16_surrogate", withLine2("<description>\xed\xa0\x80</description>"),
                 "2:14: error: byte 0xED"},
        ByteCase{"truncated_sequence_at_the_end", withLine2("<pipeline/>") + "\xe2\x82",
                 "5:1: error: byte 0xE2"},
        ByteCase{"nul_byte", withLine2(std::string("<description>a\0b</description>", 31)),
                 "2:15: error: NUL byte"}),
    [](const testing::TestParamInfo<ByteCase>& info) { return std::string(info.param.name); });

TEST(OfxdefHostileInputTest, ReadsOnlyRegularFiles) {
    TempDir directory;
    const std::string fifo = directory / "definition.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO nobody writes to would block a plain open forever.
    expectRefused(runOfxdef({"check", fifo}), "it is a FIFO, not a regular file");
    expectRefused(runOfxdef({"check", "/dev/zero"}), "it is a device, not a regular file");
    expectRefused(runOfxdef({"check", directory.path()}), "it is a directory, not a regular file");
    expectRefused(runOfxdef({"check", directory / "missing.xml"}), "No such file or directory");
}

TEST(OfxdefHostileInputTest, RefusesAFileOverTheLimit) {
    TempDir directory;
    const std::string path = directory / "huge.xml";
    // A valid document just past one mebibyte: the size alone refuses it.
    const std::string head = "<effect name=\"T\" category=\"C\"><pipeline/></effect>";
    ASSERT_TRUE(writeFileText(path, head + std::string(1024 * 1024 + 1 - head.size(), ' ')));
    expectRefused(runOfxdef({"check", path}), "larger than the limit of 1048576 bytes");

    ASSERT_TRUE(writeFileText(path, head + std::string(1024 * 1024 - head.size(), ' ')));
    EXPECT_EQ(runOfxdef({"check", path}).status, 0);
}

TEST(OfxdefHostileInputTest, LocatesWhatBreaksTheStructureLimits) {
    TempDir directory;
    const std::string path = directory / "effect.xml";
    ASSERT_TRUE(
        writeFileText(path, "<?xml version=\"1.0\"?>\n<!DOCTYPE effect [<!ENTITY a \"b\">]>\n" +
                                withLine2("<description>&a;</description>")));
    expectRefused(runOfxdef({"check", path}),
                  path + ":2:11: error: a document type declaration (DOCTYPE) is not allowed\n");

    std::string nested;
    for (int level = 0; level < 200; ++level) {
        nested = "<d>" + nested + "</d>";
    }
    ASSERT_TRUE(writeFileText(path, withLine2("<description>" + nested + "</description>")));
    // The effect is the first level and the description the second.
    expectRefused(runOfxdef({"check", path}),
                  path + ":2:" + std::to_string(13 + 126 * 3 + 2) +
                      ": error: elements nest deeper than the limit of 128 levels\n");
}

TEST(OfxdefHostileInputTest, NeverWritesOverTheDefinition) {
    TempDir directory;
    const std::string path = directory / "effect.xml";
    const std::string text = "<effect name=\"T\" category=\"C\"><pipeline/></effect>\n";
    ASSERT_TRUE(writeFileText(path, text));
    ASSERT_EQ(::symlink(path.c_str(), (directory / "alias.xml").c_str()), 0);
    for (const std::string& output :
         {path, directory.path() + "/./effect.xml", directory / "alias.xml"}) {
        expectRefused(runOfxdef({"check", path, "--output", output}),
                      "refusing to write the summary over the definition");
        EXPECT_EQ(readFileText(path), text) << output;
    }
}

}  // namespace
