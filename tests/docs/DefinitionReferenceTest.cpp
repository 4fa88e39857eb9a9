// The definition reference (docs/definition-reference.md), the schema
// (docs/effect-definition.xsd), the parser and `ofxdef check` must tell the
// same story: every example in docs/ is a clean definition, the schema takes
// every clean definition of the repository and refuses faulty ones, and the
// reference, the schema and the parser name the same elements, attributes
// and keywords.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "DocsModel.h"
#include "DocsPaths.h"
#include "definition/DefinitionSchema.h"
#include "definition/IdentityOperators.h"
#include "definition/NamedColors.h"
#include "definition/ParameterTypes.h"
#include "definition/XMLEffectDefinition.h"
#include "ofxdef/OfxdefRun.h"
#include "presets/TempDir.h"
#include "util/SplitText.h"

namespace {

namespace fs = std::filesystem;

// The reference and schema paths are absolute under the source root, and sourcePath() makes any
// path relative to the same root for messages.
const std::string kSource = kSourceDir;
const std::string kReference = kSource + "/docs/definition-reference.md";
const std::string kSchema = kSource + "/docs/effect-definition.xsd";

// Joins the names in the set's sorted order with ", ", adding the separator only once text is
// non-empty; {"b", "a"} gives "a, b", and an empty set gives "".
std::string joined(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::string sourcePath(const fs::path& path) {
    return fs::relative(path, kSource).string();
}

// Every ```xml block of every Markdown file in docs/.
std::vector<XmlExample> guideExamples() {
    std::vector<XmlExample> examples;
    std::vector<fs::path> documents;
    // Only the top level of docs/ is read, since directory_iterator does not descend into
    // subdirectories.
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource + "/docs")) {
        if (entry.path().extension() == ".md") {
            documents.push_back(entry.path());
        }
    }
    // directory_iterator yields entries in no defined order; sorting fixes the order of examples,
    // of their temporary files and of the failures on every run.
    std::sort(documents.begin(), documents.end());
    for (const fs::path& document : documents) {
        // Each example is labelled with its file's source-relative path, so its place() reads like
        // docs/guide.md:12.
        for (XmlExample& example : xmlExamples(document.string(), sourcePath(document))) {
            examples.push_back(std::move(example));
        }
    }
    return examples;
}

// Wraps text in single quotes for the shell and turns each quote inside it into '\'' (close,
// escaped quote, reopen); it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs xmllint over `files` against the schema; the files it refuses, each
// with its messages.
std::map<std::string, std::string> schemaRefusals(const std::vector<std::string>& files) {
    // All files go through one xmllint run; --noout stops xmllint echoing the documents, so the
    // output holds only verdicts and errors.
    std::string command = shellQuoted(kXmllintTool) + " --noout --schema " + shellQuoted(kSchema);
    for (const std::string& file : files) {
        command += " " + shellQuoted(file);
    }
    std::string output;
    // 2>&1 merges stderr into the pipe, so verdicts and error messages both end up in output.
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        // Appends chunks until fread returns 0, at end of stream or on a read error.
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, count);
        }
        ::pclose(pipe);
    } else {
        // If popen fails, this line becomes the whole output; no file then has its "validates"
        // line, so every file is reported refused with this text.
        output = "cannot run " + command + "\n";
    }
    std::map<std::string, std::string> refused;
    for (const std::string& file : files) {
        // A file counts as accepted only when the exact line "FILE validates" appears; any other
        // outcome, including a crash of xmllint, is a refusal.
        if (output.find(file + " validates\n") != std::string::npos) {
            continue;
        }
        std::string messages;
        std::istringstream lines(output);
        // A line belongs to this file when it starts with the file name followed by ':' or ' ';
        // that character stops a name from matching a longer file name that begins with it.
        for (std::string line; std::getline(lines, line);) {
            if (line.compare(0, file.size() + 1, file + ":") == 0 ||
                line.compare(0, file.size() + 1, file + " ") == 0) {
                messages += "  " + line + "\n";
            }
        }
        // When no line names the file, the whole output is kept, so the failure still shows what
        // xmllint printed.
        refused[file] = messages.empty() ? output : messages;
    }
    return refused;
}

class DocsTest : public testing::Test {
  protected:
    void SetUp() override {
        // Every test of this fixture needs xmllint; kXmllintTool is an empty string when the build
        // found none, and the test then stops with a hint on installing it.
        ASSERT_TRUE(kXmllintTool[0] != '\0')
            << "xmllint was not found when the build was configured; scripts/install-deps.sh "
               "installs it (libxml2-utils)";
        // The examples are written under this directory, so an empty path is treated as having no
        // temporary directory.
        ASSERT_FALSE(_temp.path().empty());
    }

    // Writes each example as a complete definition; the files in example
    // order.
    std::vector<std::string> writeExamples(const std::vector<XmlExample>& examples) {
        std::vector<std::string> files;
        for (const XmlExample& example : examples) {
            // The place docs/guide.md:12 becomes docs_guide.md_12.xml; slashes and colons are
            // replaced so that every example is one file directly in the temporary directory, with
            // its file and line keeping the name unique.
            std::string name = example.place();
            std::replace(name.begin(), name.end(), '/', '_');
            std::replace(name.begin(), name.end(), ':', '_');
            files.push_back(_temp / (name + ".xml"));
            // Binary mode writes the text's line endings unchanged; the temporary stream is
            // closed, and so flushed, at the end of this statement, before any tool reads the
            // file.
            std::ofstream(files.back(), std::ios::binary) << example.definition();
        }
        return files;
    }

    // Holds every file that the fixture's tests write.
    TempDir _temp;
};

// Checks each example in a separate ofxdef run; on failure it prints the text that definition()
// actually produced, because a fragment is checked inside the generated <effect>.
TEST_F(DocsTest, EveryExampleIsADefinitionOfxdefAcceptsStrictly) {
    const std::vector<XmlExample> examples = guideExamples();
    ASSERT_FALSE(examples.empty()) << "no ```xml block in docs/";
    const std::vector<std::string> files = writeExamples(examples);
    for (std::size_t i = 0; i < examples.size(); ++i) {
        // files[i] belongs to examples[i] because writeExamples keeps example order.
        const OfxdefRun run = runOfxdef({"check", "--strict", files[i]});
        EXPECT_EQ(run.status, 0) << "the example at " << examples[i].place()
                                 << " fails `ofxdef check --strict`:\n"
                                 << run.err << "as checked:\n"
                                 << examples[i].definition();
    }
}

// One xmllint run covers every example; refusals are then looked up by path, so the keys must be
// the same strings that writeExamples returned.
TEST_F(DocsTest, EveryExampleValidatesAgainstTheSchema) {
    const std::vector<XmlExample> examples = guideExamples();
    ASSERT_FALSE(examples.empty()) << "no ```xml block in docs/";
    const std::vector<std::string> files = writeExamples(examples);
    const std::map<std::string, std::string> refused = schemaRefusals(files);
    for (std::size_t i = 0; i < examples.size(); ++i) {
        const auto found = refused.find(files[i]);
        EXPECT_TRUE(found == refused.end())
            << "the schema refuses the example at " << examples[i].place() << ":\n"
            << (found == refused.end() ? "" : found->second);
    }
}

// Every effect definition in the sources that `ofxdef check --strict`
// accepts, the way the build checks the definitions it compiles; those that
// are faulty on purpose fail the check and are left out. Fuzzing inputs
// and build folders are not sources.
TEST_F(DocsTest, SchemaValidatesEveryCleanDefinitionOfTheRepository) {
    std::vector<std::string> clean;
    fs::recursive_directory_iterator it(kSource);
    for (; it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // Prunes hidden directories, directories whose names start with "build", and "fuzz";
        // disable_recursion_pending stops the iterator descending into the directory it has just
        // reached.
        if (it->is_directory() &&
            (name[0] == '.' || name.compare(0, 5, "build") == 0 || name == "fuzz")) {
            it.disable_recursion_pending();
            continue;
        }
        // Only regular files with a .xml extension; a directory named like x.xml is skipped.
        if (it->path().extension() != ".xml" || !it->is_regular_file()) {
            continue;
        }
        pugi::xml_document document;
        // A file that does not parse, or whose document has no top-level <effect>, is not a
        // definition and never reaches ofxdef.
        if (!document.load_file(it->path().c_str()) || !document.child("effect")) {
            continue;
        }
        // Only what strict ofxdef accepts reaches the schema, so definitions that are faulty on
        // purpose cannot fail this test.
        if (runOfxdef({"check", "--strict", it->path().string()}).status == 0) {
            clean.push_back(it->path().string());
        }
    }
    // Sorting keeps the xmllint command line and the order of failures the same between runs.
    std::sort(clean.begin(), clean.end());
    // Stops the test if the walk missed the shipped definition; otherwise an empty or pruned list
    // would pass without validating anything.
    ASSERT_NE(
        std::find(clean.begin(), clean.end(), kSource + "/effects/overlay_test/overlay_test.xml"),
        clean.end())
        << "the shipped effect's definition was not found among the clean ones";

    // schemaRefusals returns only refused files, so each entry is a definition on which the schema
    // and ofxdef disagree.
    for (const auto& [file, messages] : schemaRefusals(clean)) {
        ADD_FAILURE() << "the schema refuses " << sourcePath(file)
                      << ", which `ofxdef check --strict` accepts:\n"
                      << messages;
    }
}

// A schema that took anything would pass the tests above.
TEST_F(DocsTest, SchemaRefusesFaultyDefinitions) {
    // A minimal definition that has each place a fault is injected: the category, a parameter, an
    // identity condition, an overlay, its coordinates and a process.
    const std::string good =
        "<effect name=\"Good\" category=\"Examples\">\n"
        "<parameters><parameter name=\"amount\" type=\"float\" default=\"0.5\"/></parameters>\n"
        "<identity_conditions><condition><parameter name=\"amount\" operator=\"equal\"/>"
        "</condition></identity_conditions>\n"
        "<overlays coordinates=\"uv\"><vslider param=\"amount\"/></overlays>\n"
        "<pipeline><process name=\"main\"><cuda file=\"good.cu\"/></process></pipeline>\n"
        "</effect>\n";
    // Each fault replaces the first occurrence of `replaced` in the good text with `by`; `what`
    // names the fault in messages and also names its file.
    struct Fault {
        const char* what;
        const char* replaced;
        const char* by;
    };
    const Fault faults[] = {
        {"no category", " category=\"Examples\"", ""},
        {"no pipeline",
         "<pipeline><process name=\"main\"><cuda file=\"good.cu\"/></process>"
         "</pipeline>",
         ""},
        {"a type in another case", "type=\"float\"", "type=\"Float\""},
        {"a misspelt attribute", "default=\"0.5\"", "defualt=\"0.5\""},
        {"a number that is none", "default=\"0.5\"/>", "default=\"0.5\" inc=\"half\"/>"},
        {"an unknown operator", "operator=\"equal\"", "operator=\"==\""},
        {"an unknown overlay", "<vslider param=\"amount\"/>", "<circle param=\"amount\"/>"},
        {"a coordinate system in another case", "coordinates=\"uv\"", "coordinates=\"UV\""},
        {"an execution count below 1", "<process name=\"main\">",
         "<process name=\"main\" executions=\"0\">"},
    };
    // The unbroken definition is files[0], so fault i is written to files[i + 1].
    std::vector<std::string> files = {_temp / "good.xml"};
    std::ofstream(files[0]) << good;
    for (const Fault& fault : faults) {
        std::string text = good;
        const std::size_t at = text.find(fault.replaced);
        // If a fault's text is no longer in the good definition, the test stops here; otherwise an
        // unchanged copy would be written and expected to be refused.
        ASSERT_NE(at, std::string::npos) << fault.what;
        text.replace(at, std::string(fault.replaced).size(), fault.by);
        // The description, spaces included, becomes the file name; shellQuoted keeps each such
        // name a single argument for xmllint.
        files.push_back(_temp / (std::string(fault.what) + ".xml"));
        std::ofstream(files.back()) << text;
    }
    const std::map<std::string, std::string> refused = schemaRefusals(files);
    // The streamed message is only built when the expectation fails, so at() runs only once the
    // file is known to be in the map.
    EXPECT_EQ(refused.count(files[0]), 0u) << "the schema refuses the unbroken definition:\n"
                                           << refused.at(files[0]);
    for (std::size_t i = 0; i < std::size(faults); ++i) {
        EXPECT_EQ(refused.count(files[i + 1]), 1u)
            << "the schema accepts a definition with " << faults[i].what;
    }
}

TEST(DefinitionReference, DescribesExactlyTheElementsAndAttributesOfTheSchema) {
    const DefinitionSchema schema(kSchema);
    ASSERT_TRUE(schema.loaded()) << schema.error();
    const std::vector<ReferenceSection> sections = referenceSections(readText(kReference));
    const std::string reference = "docs/definition-reference.md";

    // Each schema declaration needs exactly one section: one with the element's name and either no
    // parents or a parent set that includes this parent.
    for (const SchemaElement& element : schema.elements()) {
        const std::string what = "<" + element.name + ">" +
                                 (element.parent.empty() ? "" : " in <" + element.parent + ">");
        std::vector<const ReferenceSection*> matching;
        for (const ReferenceSection& section : sections) {
            if (section.element == element.name &&
                (section.parents.empty() || section.parents.count(element.parent) > 0)) {
                matching.push_back(&section);
            }
        }
        // With no matching section, or with several, the attributes cannot be compared, so the
        // declaration is reported and skipped.
        if (matching.size() != 1) {
            ADD_FAILURE() << "the schema declares " << what << ", but " << reference << " has "
                          << matching.size() << " sections for it (headings \"### `" << element.name
                          << "`\", with \" in `" << element.parent
                          << "`\" where the name is declared more than once)";
            continue;
        }
        const ReferenceSection& section = *matching.front();
        // The attributes are compared both ways: each declared attribute must have a row, and each
        // row must be declared.
        for (const std::string& attribute : element.attributes) {
            EXPECT_EQ(section.attributes.count(attribute), 1u)
                << "the schema declares attribute '" << attribute << "' of " << what
                << ", but its section at " << reference << ":" << section.line
                << " has no row \"| `" << attribute << "` |\"";
        }
        for (const std::string& attribute : section.attributes) {
            EXPECT_EQ(element.attributes.count(attribute), 1u)
                << reference << ":" << section.line << " describes attribute '" << attribute
                << "' of " << what << ", which the schema does not declare there";
        }
    }

    // In the other direction, every section must name a declared element, and a section with
    // parents must find every parent it lists.
    for (const ReferenceSection& section : sections) {
        // A copy from which each parent that is found is erased; a section `x` in `a`, `b` where
        // the schema declares x only in a leaves {b}, which fails and is named in the message.
        std::set<std::string> parents = section.parents;
        bool declared = false;
        for (const SchemaElement& element : schema.elements()) {
            if (element.name == section.element &&
                (parents.empty() || parents.count(element.parent) > 0)) {
                declared = true;
                parents.erase(element.parent);
            }
        }
        EXPECT_TRUE(declared && (section.parents.empty() || parents.empty()))
            << reference << ":" << section.line << " describes <" << section.element << ">"
            << (section.parents.empty() ? "" : " in " + joined(section.parents))
            << ", which the schema does not declare"
            << (parents.empty() || !declared ? "" : " in " + joined(parents));
    }
}

// The names in the parser's attribute() and child() calls.
TEST(DefinitionSchema, DeclaresEveryNameTheParserReads) {
    const DefinitionSchema schema(kSchema);
    ASSERT_TRUE(schema.loaded()) << schema.error();
    const std::set<std::string> elements = schema.elementNames();
    const std::set<std::string> attributes = schema.attributeNames();
    // Matches only a call whose argument is one string literal, as in child("pipeline"); calls
    // given a variable or written with spaces are not seen. Group 1 is the function, group 2 the
    // name.
    static const std::regex call(R"re(\b(attribute|child|children)\("([^"]+)"\))re");
    // Counts the calls found, so a pattern that stops matching fails the test instead of passing
    // with nothing checked.
    int names = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSource + "/src/definition")) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        const std::string text = readText(entry.path().string());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
             it != std::sregex_iterator(); ++it) {
            ++names;
            // child and children both read elements; only attribute reads an attribute.
            const bool isAttribute = (*it)[1] == "attribute";
            const std::string name = (*it)[2];
            EXPECT_EQ((isAttribute ? attributes : elements).count(name), 1u)
                << sourcePath(entry.path()) << " reads " << (isAttribute ? "attribute" : "element")
                << " '" << name << "', which the schema does not declare";
        }
    }
    EXPECT_GT(names, 0) << "no attribute() or child() call found in src/definition";

    std::set<std::string> overlayTypes;
    // Converts every integer from 0 up to qualifier into an OverlayType, so the loop relies on the
    // values running contiguously from 0 and on qualifier being the last one.
    for (int value = 0; value <= static_cast<int>(XMLEffectDefinition::OverlayType::qualifier);
         ++value) {
        overlayTypes.insert(XMLEffectDefinition::overlayTypeName(
            static_cast<XMLEffectDefinition::OverlayType>(value)));
    }
    // The schema's overlay kinds must be exactly the names the parser gives its overlay types.
    EXPECT_EQ(schema.childrenOf("overlays"), overlayTypes);
    EXPECT_EQ(schema.childrenOf("process"), (std::set<std::string>{"cuda", "metal", "opencl"}));
}

// The element table the parser and `ofxdef check` share, against the schema
// (which the reference matches, above), so that a name added to one and not
// the others fails here. The parser reads every overlay attribute and nested
// control on each overlay element, where the schema declares those each kind
// uses: for overlays the schema's names must be the table's, and every name
// of the table must be declared on some overlay.
TEST(DefinitionSchema, DeclaresWhatThePluginsElementTableHas) {
    const DefinitionSchema schema(kSchema);
    ASSERT_TRUE(schema.loaded()) << schema.error();
    // Formats "<name> in <parent>", or just "<name>" for the root.
    const auto where = [](const std::string& parent, const std::string& name) {
        return "<" + name + ">" + (parent.empty() ? "" : " in <" + parent + ">");
    };
    const std::set<std::string> overlayKinds = schema.childrenOf("overlays");
    // Counts as overlay: an element directly in <overlays>, one inside an overlay kind, or one
    // named like an overlay kind anywhere except directly under <effect>.
    const auto isOverlay = [&](const std::string& parent, const std::string& name) {
        return parent == "overlays" || overlayKinds.count(parent) > 0 ||
               (overlayKinds.count(name) > 0 && parent != "effect");
    };
    // Element names are pooled with attribute names, so a table attribute matches whether the
    // schema declares it as an attribute or as a nested control element on any overlay.
    std::set<std::string> overlayNamesOfSchema;
    for (const SchemaElement& element : schema.elements()) {
        if (isOverlay(element.parent, element.name)) {
            overlayNamesOfSchema.insert(element.name);
            overlayNamesOfSchema.insert(element.attributes.begin(), element.attributes.end());
        }
    }

    // The pairs (parent, name) of the table, kept for the reverse check after the loop.
    std::set<std::pair<std::string, std::string>> inTable;
    for (const ElementSchema& element : definitionSchema()) {
        inTable.insert({element.parent, element.name});
        std::set<std::string> attributes;
        for (const AttributeSchema& attribute : element.attributes) {
            attributes.insert(attribute.name);
        }
        // The schema declaration with the same parent and name, or elements().end() when there is
        // none.
        const auto declared = std::find_if(
            schema.elements().begin(), schema.elements().end(), [&](const SchemaElement& e) {
                return e.parent == element.parent && e.name == element.name;
            });
        // For an overlay, each table name only needs to exist on some overlay, and each attribute
        // the schema declares on this element must be in the table; the exact comparison below is
        // skipped.
        if (isOverlay(element.parent, element.name)) {
            for (const std::string& name : attributes) {
                EXPECT_EQ(overlayNamesOfSchema.count(name), 1u)
                    << "the element table has attribute '" << name << "' of "
                    << where(element.parent, element.name)
                    << ", which the schema declares on no overlay";
            }
            if (declared != schema.elements().end()) {
                for (const std::string& name : declared->attributes) {
                    EXPECT_EQ(attributes.count(name), 1u)
                        << "the schema declares attribute '" << name << "' of "
                        << where(element.parent, element.name)
                        << ", which the element table does not have";
                }
            }
            continue;
        }
        if (declared == schema.elements().end()) {
            ADD_FAILURE() << "the element table has " << where(element.parent, element.name)
                          << ", which the schema does not declare";
            continue;
        }
        // Any other element needs exactly the same attributes; the message shows the table's set
        // first and the schema's second.
        EXPECT_EQ(attributes, declared->attributes)
            << "attributes of " << where(element.parent, element.name)
            << ": the element table's, then the schema's";
    }
    // Every schema declaration must appear in the table under the same parent, overlays included.
    for (const SchemaElement& element : schema.elements()) {
        EXPECT_EQ(inTable.count({element.parent, element.name}), 1u)
            << "the schema declares " << where(element.parent, element.name)
            << ", which the element table does not have";
    }
}

TEST(DefinitionSchema, ListsTheKeywordsThePluginKnows) {
    const DefinitionSchema schema(kSchema);
    ASSERT_TRUE(schema.loaded()) << schema.error();

    std::set<std::string> types;
    for (const ParameterTypeInfo& type : knownParameterTypes()) {
        types.insert(type.xmlName);
    }
    // The schema's parameterType values must match the parser's parameter types exactly.
    EXPECT_EQ(schema.enumeration("parameterType"), types);

    std::set<std::string> operators;
    // identityOperatorList() is a comma-separated string; the spaces that start each piece are
    // erased, so "a, b" gives "a" and "b". A piece made only of spaces becomes "".
    for (std::string name : splitText(identityOperatorList(), ',')) {
        operators.insert(name.erase(0, name.find_first_not_of(' ')));
    }
    EXPECT_EQ(schema.enumeration("identityOperator"), operators);

    std::set<std::string> colours;
    // Only the colour names are compared; the RGB values are ignored.
    for (const auto& [name, rgb] : namedColors()) {
        colours.insert(name);
    }
    EXPECT_EQ(schema.enumeration("colourName"), colours);
}

}  // namespace
