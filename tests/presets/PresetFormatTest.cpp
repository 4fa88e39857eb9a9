/*
 * Exercises PresetManager's saving and loading of preset XML files. savePreset is checked to write
 * a <preset> with a <meta> block and one <param> per definition parameter, in definition order,
 * with a type and value chosen by the definition's type. loadPreset reads each <param> by its own
 * type attribute, keeps the good ones and logs the bad, and refuses files that are malformed, too
 * large, too deep or carry a DOCTYPE. Each test gets a TempDir for its files and a LogCapture
 * whose text is sliced around a call to see only that call's lines. Definitions come from embedded
 * XML through makeDefinition, and written files are checked as text or parsed back with pugixml.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "CommaDecimalLocale.h"
#include "FileText.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "definition/XMLEffectDefinition.h"
#include "presets/PresetManager.h"

namespace {

using Values = std::map<std::string, ParameterValue>;

// A definition named like this build's effect with the given parameter
// elements and the one process every definition needs.
std::unique_ptr<XMLEffectDefinition> makeDefinition(const std::string& parameters) {
    // A parse failure is recorded with ADD_FAILURE rather than ASSERT, so the definition is still
    // returned and the calling test goes on to its own checks.
    const std::string xml =
        "<effect name=\"Overlay Test\" category=\"Test\" version=\"1.0\">"
        "<parameters>" +
        parameters +
        "</parameters>"
        "<pipeline><process name=\"main\"><cuda file=\"k.cu\"/></process>"
        "</pipeline></effect>";
    auto definition = std::make_unique<XMLEffectDefinition>();
    if (!definition->parseFromEmbeddedXML(xml.c_str())) {
        ADD_FAILURE() << "definition does not parse: " << definition->lastError();
    }
    return definition;
}

std::string parameterXml(const std::string& name, const std::string& type) {
    return "<parameter name=\"" + name + "\" type=\"" + type + "\"/>";
}

// The created stamp changes with every save, so it is replaced before the byte-for-byte comparison
// and its form is checked separately.
std::string maskTimestamp(const std::string& text) {
    return std::regex_replace(text, std::regex("<created>[^<]*</created>"),
                              "<created>TIME</created>");
}

// Same kind and same payload, vector components compared in single precision
// (the precision they are handed out in).
void expectSameValue(const ParameterValue& actual, const ParameterValue& expected,
                     const std::string& context) {
    SCOPED_TRACE(context);
    // ASSERT here ends only this helper, so a kind mismatch skips the payload checks without
    // stopping the calling test.
    ASSERT_EQ(actual.getType(), expected.getType());
    // Every accessor is compared, so two values must agree under each conversion, not only their
    // native one.
    EXPECT_EQ(actual.asDouble(), expected.asDouble());
    EXPECT_EQ(actual.asInt(), expected.asInt());
    EXPECT_EQ(actual.asBool(), expected.asBool());
    EXPECT_EQ(actual.asString(), expected.asString());
    // Components are compared exactly as floats, so a saved and reloaded 0.2 must land on the same
    // float it was handed out as.
    float a[4] = {}, e[4] = {};
    actual.asVec4(a[0], a[1], a[2], a[3]);
    expected.asVec4(e[0], e[1], e[2], e[3]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i], e[i]) << "component " << i;
    }
}

class PresetFormatTest : public ::testing::Test {
  protected:
    // Every call writes the same p.xml, replacing the last, so a test can reuse it in a loop.
    std::string writePreset(const std::string& body) {
        const std::string path = _dir / "p.xml";
        EXPECT_TRUE(writeFileText(path, body));
        return path;
    }
    // The preset's values; nothing when the file does not load.
    std::optional<Values> load(const std::string& path) {
        Values values;
        std::string effect, version;
        if (!PresetManager::loadPreset(path, values, effect, version)) {
            // Checked on each failed load, so every test using this helper also confirms that
            // failure leaves the map empty.
            EXPECT_TRUE(values.empty()) << "a failed load leaves no values";
            return std::nullopt;
        }
        return values;
    }

    TempDir _dir;
    LogCapture _log;
};

TEST_F(PresetFormatTest, OverlayTestDefaultsAreWrittenByteForByte) {
    // direction is defined but has no value, so no line is written for it; lines follow definition
    // order, not the map's alphabetical order.
    const auto definition =
        makeDefinition(parameterXml("center", "vec2") + parameterXml("direction", "float") +
                       parameterXml("radius", "float") + parameterXml("color", "color") +
                       parameterXml("scale", "vec2"));
    const Values values = {
        {"center", ParameterValue(0.0, 0.0)},
        {"color", ParameterValue(1.0, 0.5, 0.0)},
        {"scale", ParameterValue(0.2, 0.2)},
        {"radius", ParameterValue(0.15)},
    };
    const std::string path = _dir / "defaults.xml";
    ASSERT_TRUE(PresetManager::savePreset(path, "Overlay Test", "1.0", values, *definition));

    const std::string text = readFileText(path);
    // Numbers show ten significant digits with trailing zeros dropped: 0.15 stays 0.15, while
    // scale's 0.2 as a float is 0.2000000030 and is written 0.200000003; the color type is written
    // as vec3.
    EXPECT_EQ(maskTimestamp(text),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<preset>\n"
              "\t<meta>\n"
              "\t\t<effect>Overlay Test</effect>\n"
              "\t\t<version>1.0</version>\n"
              "\t\t<created>TIME</created>\n"
              "\t</meta>\n"
              "\t<parameters>\n"
              "\t\t<param name=\"center\" type=\"vec2\" value=\"0,0\" />\n"
              "\t\t<param name=\"radius\" type=\"float\" value=\"0.15\" />\n"
              "\t\t<param name=\"color\" type=\"vec3\" value=\"1,0.5,0\" />\n"
              "\t\t<param name=\"scale\" type=\"vec2\" value=\"0.200000003,0.200000003\" />\n"
              "\t</parameters>\n"
              "</preset>\n");
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(<created>\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}</created>)")));
    // The save is logged at INFO with the full path.
    EXPECT_NE(_log.text().find("[INFO] Preset saved: " + path), std::string::npos);
}

// One definition parameter and what the saved file should hold for it.
struct WriteCase {
    std::string name;
    std::string definitionType;
    std::optional<ParameterValue> value;                         // nothing: no entry in the map
    std::optional<std::pair<std::string, std::string>> written;  // type and value; nothing: absent
};

std::vector<WriteCase> writeCases() {
    using Written = std::pair<std::string, std::string>;
    // Worked cases: 123456789.123 keeps ten digits as 123456789.1, an int parameter truncates 2.9
    // to 2, a bool parameter reads 0.0 as false, color_rgba is written as vec4 and a curve gets an
    // empty value; a pushbutton, the preset_file, load_preset and save_preset names, and a
    // parameter with no value are not written.
    return {
        {"d", "double", ParameterValue(0.15), Written{"float", "0.15"}},
        {"tiny", "float", ParameterValue(1e-12), Written{"float", "1e-12"}},
        {"long", "float", ParameterValue(123456789.123), Written{"float", "123456789.1"}},
        {"fromInt", "float", ParameterValue(3), Written{"float", "3"}},
        {"i", "int", ParameterValue(-7), Written{"int", "-7"}},
        {"truncated", "int", ParameterValue(2.9), Written{"int", "2"}},
        {"ch", "choice", ParameterValue(2), Written{"choice", "2"}},
        {"on", "bool", ParameterValue(true), Written{"bool", "true"}},
        {"off", "bool", ParameterValue(0.0), Written{"bool", "false"}},
        {"v2", "vec2", ParameterValue(0.2, -1.5), Written{"vec2", "0.200000003,-1.5"}},
        {"v3", "vec3", ParameterValue(1.0, 2.0, 3.0), Written{"vec3", "1,2,3"}},
        {"col", "color", ParameterValue(1.0, 0.5, 0.0), Written{"vec3", "1,0.5,0"}},
        {"v4", "vec4", ParameterValue(0.1, 0.0, 0.0, 1.0), Written{"vec4", "0.1000000015,0,0,1"}},
        {"rgba", "color_rgba", ParameterValue(1.0, 1.0, 1.0, 0.5), Written{"vec4", "1,1,1,0.5"}},
        {"s", "string", ParameterValue("say \"hi\" <b> & 'bye'"),
         Written{"string", "say \"hi\" <b> & 'bye'"}},
        {"fp", "filepath", ParameterValue("/x/y.png"), Written{"filepath", "/x/y.png"}},
        {"cv", "curve", ParameterValue(1.0), Written{"curve", ""}},
        {"btn", "pushbutton", ParameterValue(1), std::nullopt},
        {"preset_file", "string", ParameterValue("a"), std::nullopt},
        {"load_preset", "bool", ParameterValue(true), std::nullopt},
        {"save_preset", "bool", ParameterValue(true), std::nullopt},
        {"notInMap", "float", std::nullopt, std::nullopt},
    };
}

TEST_F(PresetFormatTest, WritesTypeAndValueByTheDefinitionTypeInDefinitionOrder) {
    const std::vector<WriteCase> cases = writeCases();
    std::string parameters;
    // notInDefinition has a value but no definition entry, and must not appear in the file.
    Values values = {{"notInDefinition", ParameterValue(1.0)}};
    std::vector<std::string> expectedOrder;
    for (const WriteCase& c : cases) {
        parameters += parameterXml(c.name, c.definitionType);
        if (c.value) {
            values.emplace(c.name, *c.value);
        }
        // Only written parameters enter the expected order, in the order the definition lists
        // them.
        if (c.written) {
            expectedOrder.push_back(c.name);
        }
    }
    const auto definition = makeDefinition(parameters);
    const std::string path = _dir / "table.xml";
    ASSERT_TRUE(PresetManager::savePreset(path, "Overlay Test", "1.0", values, *definition));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    std::vector<std::string> order;
    // children() walks the params in document order, which is compared with the definition order.
    for (const pugi::xml_node param : doc.child("preset").child("parameters").children()) {
        order.push_back(param.attribute("name").value());
        // Attribute order is part of the format.
        std::vector<std::string> attributes;
        for (const pugi::xml_attribute attribute : param.attributes()) {
            attributes.push_back(attribute.name());
        }
        EXPECT_EQ(attributes, (std::vector<std::string>{"name", "type", "value"}));
    }
    EXPECT_EQ(order, expectedOrder);

    for (const WriteCase& c : cases) {
        if (!c.written) {
            continue;
        }
        // Looked up by name, so each case's type and value are checked apart from the order check.
        const pugi::xml_node param = doc.child("preset")
                                         .child("parameters")
                                         .find_child_by_attribute("param", "name", c.name.c_str());
        ASSERT_TRUE(param) << c.name;
        EXPECT_EQ(std::string(param.attribute("type").value()), c.written->first) << c.name;
        EXPECT_EQ(std::string(param.attribute("value").value()), c.written->second) << c.name;
    }
}

// A full round trip: all nine values must load back with the same kind and payload, and the meta
// must return effect and version as written, even a version such as 2.5b that is not a number.
TEST_F(PresetFormatTest, SavedPresetLoadsBackWithMetaAndValues) {
    const auto definition =
        makeDefinition(parameterXml("radius", "float") + parameterXml("count", "int") +
                       parameterXml("mode", "choice") + parameterXml("enabled", "bool") +
                       parameterXml("center", "vec2") + parameterXml("color", "color") +
                       parameterXml("tint", "color_rgba") + parameterXml("title", "string") +
                       parameterXml("tiny", "double"));
    const Values saved = {
        {"radius", ParameterValue(0.15)},
        {"count", ParameterValue(-3)},
        {"mode", ParameterValue(4)},
        {"enabled", ParameterValue(true)},
        {"center", ParameterValue(0.25, -0.2)},
        {"color", ParameterValue(1.0, 0.5, 0.0)},
        {"tint", ParameterValue(0.1, 0.2, 0.3, 0.4)},
        {"title", ParameterValue("a, \"b\" & <c>")},
        {"tiny", ParameterValue(1e-12)},
    };
    const std::string path = _dir / "round.xml";
    ASSERT_TRUE(PresetManager::savePreset(path, "Overlay Test", "2.5b", saved, *definition));

    Values loaded;
    std::string effect, version;
    ASSERT_TRUE(PresetManager::loadPreset(path, loaded, effect, version));
    EXPECT_EQ(effect, "Overlay Test");
    EXPECT_EQ(version, "2.5b");
    ASSERT_EQ(loaded.size(), saved.size());
    for (const auto& [name, value] : saved) {
        ASSERT_EQ(loaded.count(name), 1u) << name;
        expectSameValue(loaded.at(name), value, name);
    }
    // The load log counts the parameters read: nine here.
    EXPECT_NE(_log.text().find("[INFO] Preset loaded: " + path + " (9 parameters)"),
              std::string::npos);
}

// One param as written to a file, and what loading it must give.
struct ReadCase {
    std::string type;
    std::string value;
    std::optional<ParameterValue> expected;  // nothing: no entry
    std::string parseError;                  // the logged error text, when one is logged
};

TEST_F(PresetFormatTest, ReadsEachParamByItsOwnTypeAttribute) {
    // Worked cases: numbers accept leading spaces and trailing junk ("12abc" gives 12) but not an
    // empty or non-numeric text or an out-of-range one ("1e999"), which log the stod text; an int
    // reads "7.9" as 7 and logs stoi when too large; bool is true only for "true" or "1"; a vector
    // needs at least its own component count, ignores extras and a trailing comma, and fails with
    // stod on an empty component; too few components, curve, and unknown or differently cased
    // types are dropped without a log line.
    const std::vector<ReadCase> cases = {
        {"float", "0.15", ParameterValue(0.15), ""},
        {"double", "1e-12", ParameterValue(1e-12), ""},
        {"float", "  -2.5", ParameterValue(-2.5), ""},
        {"float", "12abc", ParameterValue(12.0), ""},
        {"float", "abc", std::nullopt, "stod"},
        {"float", "", std::nullopt, "stod"},
        {"float", "1e999", std::nullopt, "stod"},
        {"int", "42", ParameterValue(42), ""},
        {"int", "7.9", ParameterValue(7), ""},
        {"choice", "3", ParameterValue(3), ""},
        {"int", "99999999999", std::nullopt, "stoi"},
        {"choice", "x", std::nullopt, "stoi"},
        {"bool", "true", ParameterValue(true), ""},
        {"bool", "1", ParameterValue(true), ""},
        {"bool", "True", ParameterValue(false), ""},
        {"bool", "yes", ParameterValue(false), ""},
        {"bool", "", ParameterValue(false), ""},
        {"vec2", "1,2", ParameterValue(1.0, 2.0), ""},
        {"vec2", "1,2,", ParameterValue(1.0, 2.0), ""},
        {"vec2", "1", std::nullopt, ""},
        {"vec2", "1,", std::nullopt, ""},
        {"vec2", "1,,2", std::nullopt, "stod"},
        {"vec3", "1,2", std::nullopt, ""},
        {"vec3", "1,2,3,4", ParameterValue(1.0, 2.0, 3.0), ""},
        {"color", "0.5,0.25,1", ParameterValue(0.5, 0.25, 1.0), ""},
        {"vec4", "1,2,3,4", ParameterValue(1.0, 2.0, 3.0, 4.0), ""},
        {"color_rgba", "1,2,3", std::nullopt, ""},
        {"color_rgba", "0,0,0,0.5", ParameterValue(0.0, 0.0, 0.0, 0.5), ""},
        {"string", "hello, world", ParameterValue("hello, world"), ""},
        {"string", "", ParameterValue(""), ""},
        {"filepath", "/a/b.png", ParameterValue("/a/b.png"), ""},
        {"curve", "1", std::nullopt, ""},
        {"Float", "1", std::nullopt, ""},
        {"", "1", std::nullopt, ""},
    };
    for (const ReadCase& c : cases) {
        const std::string context = c.type + " '" + c.value + "'";
        // marker follows p in the same file, so the check below shows a bad p does not stop the
        // rest from loading.
        const std::string path = writePreset(
            "<preset><parameters><param name=\"p\" type=\"" + c.type + "\" value=\"" + c.value +
            "\"/><param name=\"marker\" type=\"int\" value=\"1\"/></parameters></preset>");
        // The log size is taken before each load so only this case's lines are searched.
        const std::size_t logBefore = _log.text().size();
        const std::optional<Values> loaded = load(path);
        const std::string log = _log.text().substr(logBefore);
        ASSERT_TRUE(loaded) << context;
        const Values& values = *loaded;

        // A bad param never costs the others.
        EXPECT_EQ(values.count("marker"), 1u) << context;
        if (c.expected) {
            ASSERT_EQ(values.count("p"), 1u) << context;
            expectSameValue(values.at("p"), *c.expected, context);
        } else {
            EXPECT_EQ(values.count("p"), 0u) << context;
        }
        // The logged line ends with the parse error text, so it must appear exactly when
        // parseError is set and not otherwise.
        const bool logged = log.find("[INFO] Failed to parse preset param 'p': " + c.parseError +
                                     "\n") != std::string::npos;
        EXPECT_EQ(logged, !c.parseError.empty()) << context << "\nlog:\n" << log;
    }
}

TEST_F(PresetFormatTest, ParamsWithoutNameAreIgnoredAndLaterDuplicatesWin) {
    // Two unnamed params, a repeated a, a param with no type, one with no value and a non-param
    // element, in a file naming another effect.
    const std::string path = writePreset(
        "<preset><meta><effect>Other Effect</effect></meta><parameters>"
        "<param type=\"int\" value=\"1\"/>"
        "<param name=\"\" type=\"int\" value=\"2\"/>"
        "<param name=\"a\" type=\"int\" value=\"3\"/>"
        "<param name=\"a\" type=\"int\" value=\"4\"/>"
        "<param name=\"noType\" value=\"5\"/>"
        "<param name=\"noValue\" type=\"string\"/>"
        "<other name=\"b\" type=\"int\" value=\"6\"/>"
        "</parameters></preset>");
    Values values;
    std::string effect = "unchanged", version = "unchanged";
    ASSERT_TRUE(PresetManager::loadPreset(path, values, effect, version));
    EXPECT_EQ(effect, "Other Effect");
    // A meta with no version still overwrites the caller's string, leaving it empty.
    EXPECT_EQ(version, "");
    // Only a, with its later value 4, and noValue, read as an empty string, survive; the type-less
    // param and the other element are dropped.
    ASSERT_EQ(values.size(), 2u);
    expectSameValue(values.at("a"), ParameterValue(4), "a");
    expectSameValue(values.at("noValue"), ParameterValue(""), "noValue");
}

TEST_F(PresetFormatTest, MalformedOrForeignFilesYieldAnEmptyMap) {
    struct Case {
        std::string description;
        std::optional<std::string> content;  // nothing: no file at all
        std::string logLine;
    };
    // Texts that do not parse as XML share one message, while a document whose root is not preset,
    // including one with preset nested inside, gets its own.
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, "[ERROR] Failed to load preset file: "},
        {"empty file", "", "[ERROR] Failed to load preset file: "},
        {"plain text", "radius = 0.15\n", "[ERROR] Failed to load preset file: "},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "[ERROR] Failed to load preset file: "},
        {"unclosed element", "<preset><parameters>", "[ERROR] Failed to load preset file: "},
        {"wrong root", "<effect name=\"x\"><param name=\"a\" type=\"int\" value=\"1\"/></effect>",
         "[ERROR] Invalid preset file (no <preset> root): "},
        {"nested preset", "<root><preset/></root>",
         "[ERROR] Invalid preset file (no <preset> root): "},
    };
    for (const Case& c : cases) {
        const std::string path = _dir / "malformed.xml";
        // Removed on each pass so a case without content finds no file left from an earlier case.
        std::remove(path.c_str());
        if (c.content) {
            ASSERT_TRUE(writeFileText(path, *c.content));
        }
        // The stale entry must be cleared on failure, while effect is left as the caller had it.
        Values values = {{"stale", ParameterValue(1)}};
        std::string effect = "kept", version = "kept";
        const std::size_t logBefore = _log.text().size();
        EXPECT_FALSE(PresetManager::loadPreset(path, values, effect, version)) << c.description;
        EXPECT_TRUE(values.empty()) << c.description;
        EXPECT_EQ(effect, "kept") << c.description;
        EXPECT_NE(_log.text().substr(logBefore).find(c.logLine + path + "\n"), std::string::npos)
            << c.description;
    }
}

TEST_F(PresetFormatTest, HostileFilesAreRefusedWithTheReason) {
    const std::string valid =
        "<preset><parameters><param name=\"a\" type=\"int\" value=\"1\"/></parameters></preset>";
    // Five thousand nested x elements follow a valid param.
    std::string deep = "<preset><parameters><param name=\"a\" type=\"int\" value=\"1\"/>";
    for (int level = 0; level < 5000; ++level) {
        deep += "<x>";
    }
    for (int level = 0; level < 5000; ++level) {
        deep += "</x>";
    }
    deep += "</parameters></preset>";
    struct Case {
        std::string description;
        std::string content;
        std::string reason;
    };
    // The size case pads with spaces to one byte past 1048576, while the final check pads to
    // exactly 1048576 and still reads one param; the DOCTYPE case is refused for the declaration
    // itself.
    const std::vector<Case> cases = {
        {"over the size limit", valid + std::string(1024 * 1024 + 1 - valid.size(), ' '),
         "it is larger than the limit of 1048576 bytes"},
        {"nested too deep", deep, "elements nest deeper than the limit of 128 levels"},
        {"entity definitions",
         "<!DOCTYPE preset [<!ENTITY v \"1\">]><preset><parameters>"
         "<param name=\"a\" type=\"int\" value=\"&v;\"/></parameters></preset>",
         "a document type declaration (DOCTYPE) is not allowed"},
    };
    for (const Case& c : cases) {
        const std::string path = writePreset(c.content);
        const std::size_t logBefore = _log.text().size();
        EXPECT_FALSE(load(path)) << c.description;
        const std::string log = _log.text().substr(logBefore);
        // Each refusal logs two lines in a row: the general load failure with the path, then the
        // specific reason.
        EXPECT_NE(log.find("[ERROR] Failed to load preset file: " + path +
                           "\n"
                           "[ERROR] Preset read error: " +
                           c.reason + "\n"),
                  std::string::npos)
            << c.description << "\n"
            << log;
    }
    // The largest file still read.
    EXPECT_EQ(load(writePreset(valid + std::string(1024 * 1024 - valid.size(), ' ')))
                  .value_or(Values{})
                  .size(),
              1u);
}

// A directory, a FIFO with no writer, and /dev/zero, whose reads never end; each must fail with
// the load error, and the test returning at all shows no read blocked.
TEST_F(PresetFormatTest, DirectoriesAndFifosAreRefusedWithoutBlocking) {
    const std::string fifo = _dir / "fifo.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {_dir.path(), fifo, std::string("/dev/zero")}) {
        const std::size_t logBefore = _log.text().size();
        EXPECT_FALSE(load(path)) << path;
        EXPECT_NE(_log.text().substr(logBefore).find("[ERROR] Failed to load preset file: " + path),
                  std::string::npos)
            << path;
    }
}

TEST_F(PresetFormatTest, PresetWithoutParametersLoadsAsEmpty) {
    // No parameters element: the load still succeeds, with an empty map and the meta read.
    const std::string path = writePreset(
        "<?xml version=\"1.0\"?><preset><meta><effect>E</effect>"
        "<version>3</version></meta></preset>");
    Values values;
    std::string effect, version;
    // Loaded, not failed: the caller tells the two apart.
    EXPECT_TRUE(PresetManager::loadPreset(path, values, effect, version));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(effect, "E");
    EXPECT_EQ(version, "3");
    EXPECT_NE(_log.text().find("[INFO] Preset loaded: " + path + " (0 parameters)"),
              std::string::npos);
}

// Under a locale with a decimal comma, saved numbers must still use a point, so 1234.5 stays one
// value and the comma stays the vector separator in 0.5,2.25; loading must read them back
// unchanged.
TEST_F(PresetFormatTest, NumbersIgnoreTheHostProcessLocale) {
    CommaDecimalLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no locale with a decimal comma is available";
    }
    const auto definition =
        makeDefinition(parameterXml("radius", "float") + parameterXml("scale", "vec2"));
    const Values saved = {{"radius", ParameterValue(1234.5)}, {"scale", ParameterValue(0.5, 2.25)}};
    const std::string path = _dir / "locale.xml";
    ASSERT_TRUE(PresetManager::savePreset(path, "Overlay Test", "1.0", saved, *definition));
    const std::string text = readFileText(path);
    EXPECT_NE(text.find("value=\"1234.5\""), std::string::npos) << text;
    EXPECT_NE(text.find("value=\"0.5,2.25\""), std::string::npos) << text;

    const std::optional<Values> loaded = load(path);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2u);
    expectSameValue(loaded->at("radius"), ParameterValue(1234.5), "radius");
    expectSameValue(loaded->at("scale"), ParameterValue(0.5, 2.25), "scale");
}

}  // namespace
