/*
 * Reads the documents into plain structures that the tests compare. Markdown is scanned line by
 * line, once for ```xml fences and once for reference headings and the attribute rows under them.
 * The XSD is loaded with pugixml and walked from each top-level element through inline or named
 * complex types and attribute groups. DefinitionSchema does all its reading in the constructor,
 * recording each element declaration with its parent and attributes and the values of each named
 * simple type's enumeration. The query methods then only filter that list, and a failure leaves
 * _error set, which loaded() reports.
 */
#include "DocsModel.h"

#include <pugixml.hpp>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

// A file that cannot be opened yields no characters, so the result is an empty string and no
// exception is thrown.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string XmlExample::place() const {
    return file + ":" + std::to_string(line);
}

std::string XmlExample::definition() const {
    // Leading whitespace is skipped before testing for "<effect", so a block that begins with a
    // blank line still counts as complete; an empty block gets wrapped.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && text.compare(start, 7, "<effect") == 0) {
        return text;
    }
    // A fragment is put inside a fixed <effect> that has the name and category a definition needs.
    std::string wrapped = "<effect name=\"Example\" category=\"Examples\">\n" + text;
    // Any "<pipeline" in the text, even one inside an XML comment, stops the default pipeline from
    // being added.
    if (text.find("<pipeline") == std::string::npos) {
        wrapped +=
            "<pipeline><process name=\"main\"><cuda file=\"example.cu\"/></process></pipeline>\n";
    }
    return wrapped + "</effect>\n";
}

// Only a line that is exactly "```xml" opens a block and only one that is exactly "```" closes it,
// so indented fences or fences with trailing spaces are not seen; a block still open at end of
// file keeps every remaining line.
std::vector<XmlExample> xmlExamples(const std::string& markdownPath, const std::string& shownAs) {
    std::vector<XmlExample> examples;
    std::istringstream lines(readText(markdownPath));
    std::string line;
    int number = 0;
    // Points at examples.back(); the vector grows only while no block is open, so a reallocation
    // never leaves this pointer dangling.
    XmlExample* open = nullptr;
    while (std::getline(lines, line)) {
        ++number;
        if (open == nullptr) {
            if (line == "```xml") {
                // number is the fence's own line, counted from 1.
                examples.push_back({shownAs, number, ""});
                open = &examples.back();
            }
        } else if (line == "```") {
            open = nullptr;
        } else {
            open->text += line + "\n";
        }
    }
    return examples;
}

std::vector<ReferenceSection> referenceSections(const std::string& markdown) {
    // Matches a heading of any level holding `NAME`, optionally followed by " in " and a
    // comma-separated list of backticked parents, such as "### `process` in `pipeline`, `effect`".
    static const std::regex heading(R"(^#+ `([A-Za-z0-9_]+)`( in (`[A-Za-z0-9_]+`(, )?)+)?$)");
    static const std::regex parent("`([A-Za-z0-9_]+)`");
    static const std::regex attributeRow(R"(^\| `([A-Za-z0-9_]+)` \|)");
    std::vector<ReferenceSection> sections;
    std::istringstream lines(markdown);
    std::string line;
    int number = 0;
    bool inSection = false;
    while (std::getline(lines, line)) {
        ++number;
        std::smatch match;
        if (std::regex_match(line, match, heading)) {
            ReferenceSection section;
            section.element = match[1];
            section.line = number;
            // Group 2 is empty when the heading names no parents, so the loop adds nothing and the
            // section applies to every parent.
            const std::string parents = match[2];
            for (auto it = std::sregex_iterator(parents.begin(), parents.end(), parent);
                 it != std::sregex_iterator(); ++it) {
                section.parents.insert((*it)[1]);
            }
            sections.push_back(section);
            inSection = true;
        } else if (!line.empty() && line[0] == '#') {
            inSection = false;
        } else if (inSection && std::regex_search(line, match, attributeRow)) {
            sections.back().attributes.insert(match[1]);
        }
    }
    return sections;
}

namespace {

bool named(const pugi::xml_node& node, const char* name) {
    return std::string(node.name()) == name;
}

}  // namespace

DefinitionSchema::DefinitionSchema(const std::string& path) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        _error = "cannot read " + path + ": " + parsed.description();
        return;
    }
    // Names are compared literally with the xs: prefix, so a schema written with another prefix
    // yields no element and ends with the "declares no element" error.
    const pugi::xml_node schema = document.child("xs:schema");
    std::map<std::string, pugi::xml_node> complexTypes;
    std::map<std::string, pugi::xml_node> attributeGroups;
    // First pass, top-level children only: named complex types and attribute groups are indexed
    // for lookup, and each simple type's enumeration values are stored under its name.
    for (const pugi::xml_node node : schema.children()) {
        const std::string name = node.attribute("name").as_string();
        if (named(node, "xs:complexType")) {
            complexTypes[name] = node;
        } else if (named(node, "xs:attributeGroup")) {
            attributeGroups[name] = node;
        } else if (named(node, "xs:simpleType")) {
            for (const pugi::xml_node value :
                 node.child("xs:restriction").children("xs:enumeration")) {
                _enumerations[name].insert(value.attribute("value").as_string());
            }
        }
    }

    // Attributes of a type's content, and the elements it declares, which
    // are walked in turn with this element as their parent.
    std::function<void(const pugi::xml_node&, const std::string&)> element;
    // Adds a node's attributes to owner and walks the elements it declares, with owner as their
    // parent; attribute group references are resolved through the index and expanded in place.
    std::function<void(const pugi::xml_node&, SchemaElement&)> content =
        [&](const pugi::xml_node& node, SchemaElement& owner) {
            for (const pugi::xml_node child : node.children()) {
                if (named(child, "xs:attribute")) {
                    owner.attributes.insert(child.attribute("name").as_string());
                } else if (named(child, "xs:attributeGroup")) {
                    const auto group = attributeGroups.find(child.attribute("ref").as_string());
                    if (group == attributeGroups.end()) {
                        _error = "unknown attribute group " +
                                 std::string(child.attribute("ref").as_string());
                        // An unknown group sets _error, which makes loaded() false, but the walk
                        // goes on.
                        continue;
                    }
                    content(group->second, owner);
                } else if (named(child, "xs:element")) {
                    element(child, owner.name);
                } else {
                    // Any other node is descended into, so attributes and elements nested in
                    // sequences, choices or extensions are found at any depth.
                    content(child, owner);
                }
            }
        };
    // Records one declaration, then walks its type; the type is the inline xs:complexType, else
    // the named type from the "type" attribute. A simple or unknown type adds no attributes or
    // children.
    element = [&](const pugi::xml_node& node, const std::string& parent) {
        SchemaElement declared{node.attribute("name").as_string(), parent, {}};
        pugi::xml_node type = node.child("xs:complexType");
        if (!type) {
            const auto found = complexTypes.find(node.attribute("type").as_string());
            type = found == complexTypes.end() ? pugi::xml_node() : found->second;
        }
        // Elements are recorded before their children, in document order.
        const std::size_t index = _elements.size();
        _elements.push_back(declared);
        if (type) {
            content(type, declared);
            _elements[index].attributes = declared.attributes;
        }
    };
    for (const pugi::xml_node root : schema.children("xs:element")) {
        // Each top-level xs:element is a root, with parent "".
        element(root, "");
    }
    // An earlier error, such as an unknown attribute group, is kept rather than replaced by this
    // one.
    if (_elements.empty() && _error.empty()) {
        _error = path + " declares no element";
    }
}

// The union of names across all parents; a name declared in several places appears once.
std::set<std::string> DefinitionSchema::elementNames() const {
    std::set<std::string> names;
    for (const SchemaElement& element : _elements) {
        names.insert(element.name);
    }
    return names;
}

std::set<std::string> DefinitionSchema::attributeNames() const {
    std::set<std::string> names;
    for (const SchemaElement& element : _elements) {
        names.insert(element.attributes.begin(), element.attributes.end());
    }
    return names;
}

// Matches on the parent's name alone, so the children of every element with that name are merged.
std::set<std::string> DefinitionSchema::childrenOf(const std::string& parent) const {
    std::set<std::string> names;
    for (const SchemaElement& element : _elements) {
        if (element.parent == parent) {
            names.insert(element.name);
        }
    }
    return names;
}

std::set<std::string> DefinitionSchema::enumeration(const std::string& simpleType) const {
    const auto found = _enumerations.find(simpleType);
    // An unknown type gives an empty set, which then differs from any non-empty keyword set it is
    // compared with.
    return found == _enumerations.end() ? std::set<std::string>() : found->second;
}
