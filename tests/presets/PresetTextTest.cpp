/*
 * Checks PresetManager's pure helpers: string splitting, suffix tests, type-name mapping,
 * preset-name validation, timestamps, and the user and factory preset directory paths. Most tests
 * are tables whose inputs each go through one static call, with the input printed on failure.
 * HomeGuard changes the HOME variable for one case and restores it in its destructor, so the
 * user-directory cases do not affect other tests.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "presets/PresetManager.h"

namespace {

struct SplitCase {
    std::string text;
    std::vector<std::string> pieces;
};

// "1,2," gives two pieces but "1,2,," gives three: only the single empty piece after a final
// separator is dropped, and whitespace around pieces is kept.
TEST(PresetManagerText, SplitKeepsInnerAndLeadingEmptyPiecesButNotOneTrailing) {
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"1", {"1"}},
        {"1,2,3", {"1", "2", "3"}},
        {"1,2,", {"1", "2"}},
        {"1,2,,", {"1", "2", ""}},
        {",1", {"", "1"}},
        {"1,,2", {"1", "", "2"}},
        {",", {""}},
        {",,", {"", ""}},
        {" a , b ", {" a ", " b "}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(PresetManager::splitString(c.text, ','), c.pieces) << "text: '" << c.text << "'";
    }
    // Only the given separator splits; commas stay inside the pieces.
    EXPECT_EQ(PresetManager::splitString("a;b,c", ';'), (std::vector<std::string>{"a", "b,c"}));
}

TEST(PresetManagerText, EndsWithIsAPlainCaseSensitiveSuffixTest) {
    struct Case {
        std::string text;
        std::string suffix;
        bool expected;
    };
    // An empty suffix matches any text, the empty text included.
    const std::vector<Case> cases = {
        {"glow.xml", ".xml", true},
        {".xml", ".xml", true},
        {"xml", ".xml", false},
        {"glow.XML", ".xml", false},
        {"glow.xml.bak", ".xml", false},
        {"anything", "", true},
        {"", "", true},
        {"", "x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PresetManager::endsWith(c.text, c.suffix), c.expected)
            << "'" << c.text << "' ends with '" << c.suffix << "'";
    }
}

TEST(PresetManagerText, TypeStringMapsDefinitionTypesToWrittenTypes) {
    // Double becomes float and the colour types become vec3 or vec4; anything else, including a
    // differently cased "Double" and the empty string, passes through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"double", "float"},    {"float", "float"},   {"color", "vec3"},
        {"color_rgba", "vec4"}, {"int", "int"},       {"choice", "choice"},
        {"bool", "bool"},       {"vec2", "vec2"},     {"vec3", "vec3"},
        {"vec4", "vec4"},       {"string", "string"}, {"filepath", "filepath"},
        {"curve", "curve"},     {"Double", "Double"}, {"", ""},
    };
    for (const auto& [definitionType, written] : cases) {
        EXPECT_EQ(PresetManager::getTypeString(definitionType), written) << definitionType;
    }
}

TEST(PresetManagerText, PresetNameValidityRefusesPathsAndSpecialNames) {
    struct Case {
        std::string name;
        bool valid;
    };
    // Dots inside or at the start are allowed, but "." and "..", any slash, backslash or NUL byte,
    // and bytes that are not valid UTF-8 are refused. The literal with two-byte UTF-8 is split so
    // the hex escape cannot absorb the following "c".
    const std::vector<Case> cases = {
        {"glow", true},
        {"My Preset 2", true},
        {"a..b", true},
        {".hidden", true},
        {"gl\xc3\xbc"
         "ck",
         true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"../escape", false},
        {"/abs", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {std::string("\0", 1), false},
        // A host shows preset names as options, and OFX strings are UTF-8.
        {"caf\xe9", false},
        {"\xc0\xaf", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PresetManager::isValidPresetName(c.name), c.valid)
            << "name of " << c.name.size() << " bytes: '" << c.name << "'";
    }
}

TEST(PresetManagerText, TimestampIsLocalTimeWithoutZone) {
    const std::string stamp = PresetManager::getCurrentTimestamp();
    // Checks only the shape: date, a T, time to the second, and no zone suffix.
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})")))
        << stamp;
}

// Sets or unsets HOME for one test and puts the old value back.
class HomeGuard {
  public:
    // The old value is read before HOME changes; an unset HOME stays an empty optional, so the
    // destructor unsets it rather than setting it to an empty string.
    explicit HomeGuard(const char* value) {
        if (const char* old = ::getenv("HOME")) {
            _old = old;
        }
        if (value != nullptr) {
            ::setenv("HOME", value, 1);
        } else {
            ::unsetenv("HOME");
        }
    }
    HomeGuard(const HomeGuard&) = delete;
    HomeGuard& operator=(const HomeGuard&) = delete;
    ~HomeGuard() {
        if (_old) {
            ::setenv("HOME", _old->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

  private:
    // Empty when HOME was unset at construction.
    std::optional<std::string> _old;
};

TEST(PresetManagerText, UserDirectoryFollowsHomeAndKeepsTheEffectNameVerbatim) {
    struct Case {
        const char* home;
        std::string effect;
        std::string expected;
    };
    // An unset or empty HOME falls back to /tmp, and the effect name is appended unchanged, spaces
    // included.
    const std::vector<Case> cases = {
        {"/home/ana", "Overlay Test", "/home/ana/.config/corvane/presets/Overlay Test"},
        {"/home/ana", "glow", "/home/ana/.config/corvane/presets/glow"},
        {nullptr, "Overlay Test", "/tmp/.config/corvane/presets/Overlay Test"},
        // An empty HOME would otherwise put presets at the file-system root.
        {"", "Overlay Test", "/tmp/.config/corvane/presets/Overlay Test"},
    };
    for (const Case& c : cases) {
        // The guard lives for one iteration, so each case starts from the original HOME.
        HomeGuard home(c.home);
        EXPECT_EQ(PresetManager::getUserPresetDirectory(c.effect), c.expected)
            << "HOME " << (c.home ? c.home : "(unset)");
    }
}

TEST(PresetManagerText, FactoryDirectoryLivesInTheBundleResources) {
    // The path is built from the given bundle name under the fixed plug-in root, without checking
    // that it exists.
    EXPECT_EQ(PresetManager::getFactoryPresetDirectory("overlay_test"),
              "/usr/OFX/Plugins/overlay_test.ofx.bundle/Contents/Resources/presets");
}

}  // namespace
