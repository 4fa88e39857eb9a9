#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// What the documents in docs/ hold, read the way the tests compare them.

std::string readText(const std::string& path);

// One ```xml block of a Markdown file.
struct XmlExample {
    std::string file;
    // Line of the opening fence, from 1.
    int line = 0;
    std::string text;

    // "docs/FILE.md:LINE", for messages.
    std::string place() const;
    // The example as a complete definition: a block that starts with
    // <effect is one; any other is a fragment of effect sections, put into
    // an effect named "Example" with a one-kernel pipeline unless it has one.
    std::string definition() const;
};

std::vector<XmlExample> xmlExamples(const std::string& markdownPath, const std::string& shownAs);

// A section of the reference that describes one element: a heading
// "### `NAME`", or "### `NAME` in `PARENT`, `PARENT`..." when the name is
// declared in more than one place, and a table whose rows
// "| `ATTRIBUTE` | ..." are its attributes.
struct ReferenceSection {
    std::string element;
    // Empty: wherever the element is declared.
    std::set<std::string> parents;
    std::set<std::string> attributes;
    int line = 0;
};

std::vector<ReferenceSection> referenceSections(const std::string& markdown);

// An element declaration of the schema, in its place.
struct SchemaElement {
    std::string name;
    // Empty for the root.
    std::string parent;
    std::set<std::string> attributes;
};

class DefinitionSchema {
  public:
    explicit DefinitionSchema(const std::string& path);

    // False, with the reason, when the schema could not be read.
    bool loaded() const { return _error.empty(); }
    const std::string& error() const { return _error; }

    const std::vector<SchemaElement>& elements() const { return _elements; }
    std::set<std::string> elementNames() const;
    std::set<std::string> attributeNames() const;
    // The children declared for elements named `parent`.
    std::set<std::string> childrenOf(const std::string& parent) const;
    // The enumeration values of the named simple type.
    std::set<std::string> enumeration(const std::string& simpleType) const;

  private:
    std::vector<SchemaElement> _elements;
    std::map<std::string, std::set<std::string>> _enumerations;
    std::string _error;
};
