// The plug-in version a definition's `version` attribute gives.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "definition/EffectVersion.h"

namespace {

// Accepted forms are an empty text, which gives 1.0, a single number, which gives a minor of 0,
// and exactly two digit groups around one dot. Extra parts, a prefix, an empty side of the dot, a
// trailing blank, a sign and a major too large for the field all give nullopt.
TEST(EffectVersionTest, MajorDotMinorOrNothing) {
    struct Case {
        const char* text;
        bool valid;
        unsigned int major;
        unsigned int minor;
    };
    const Case cases[] = {
        {"", true, 1, 0},        {"2.1", true, 2, 1},          {"3", true, 3, 0},
        {"10.25", true, 10, 25}, {"1.2.3", false, 0, 0},       {"v1.0", false, 0, 0},
        {"1.", false, 0, 0},     {".5", false, 0, 0},          {"1.0 ", false, 0, 0},
        {"-1.0", false, 0, 0},   {"9999999999.0", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const std::optional<EffectVersion> version = parseEffectVersion(c.text);
        ASSERT_EQ(version.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(version->major, c.major);
            EXPECT_EQ(version->minor, c.minor);
        }
    }
}

// effectVersionOf reads only the version attribute: "4.2" gives 4.2 without any category or
// pipeline. A missing or unreadable version, broken XML and empty text all give 1.0.
TEST(EffectVersionTest, DefinitionsWithoutAUsableVersionReportOneDotZero) {
    const EffectVersion stated = effectVersionOf(R"(<effect name="T" version="4.2"/>)");
    EXPECT_EQ(stated.major, 4u);
    EXPECT_EQ(stated.minor, 2u);
    for (const char* xml : {R"(<effect name="T"/>)", R"(<effect version="x"/>)", "<broken", ""}) {
        const EffectVersion version = effectVersionOf(xml);
        EXPECT_EQ(version.major, 1u) << xml;
        EXPECT_EQ(version.minor, 0u) << xml;
    }
}

}  // namespace
