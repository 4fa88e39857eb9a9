/*
 * Checks a parsed definition against the schema table, starting from its top-level <effect>, and
 * warns about each element, attribute or attribute value the table does not know. SchemaWalk
 * recurses through elements and collects the warnings in _found, and run hands them back by moving
 * them out. Where a known name is close by case-insensitive edit distance, the warning suggests
 * it. An unknown element is reported but not entered, so nothing inside it is checked.
 */
#include "SchemaCheck.h"

#include <pugixml.hpp>

#include <algorithm>

#include "definition/DefinitionError.h"
#include "definition/DefinitionSchema.h"
#include "util/AsciiLower.h"

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Levenshtein distance kept in a single row; diagonal holds the previous row's value at j-1. For
// example, "colr" against "color" gives 1.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t substitute = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            // The three options are deletion (above), insertion (left) and substitution or match
            // (diagonal).
            row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
            diagonal = above;
        }
    }
    return row[b.size()];
}

class SchemaWalk {
  public:
    std::vector<Diagnostic> run(const std::string& text) {
        pugi::xml_document document;
        // A text pugixml cannot parse gives no warnings at all.
        if (!document.load_string(text.c_str())) {
            return {};
        }
        const pugi::xml_node effect = document.child("effect");
        if (effect) {
            // The lookup result is used without a null check, so the table must hold an entry for
            // <effect> with an empty parent.
            walk(effect, *findElementSchema("", "effect"));
        }
        // _found is moved out, so each SchemaWalk serves one run; findUnknownNames builds a fresh
        // one for every call.
        return std::move(_found);
    }

  private:
    // "unknown KIND 'NAME'; did you mean 'KNOWN'?" when a known name is
    // near, else "unknown KIND 'NAME' CONSEQUENCE".
    void report(std::ptrdiff_t offset, const std::string& kind, const std::string& name,
                const std::vector<std::string>& known, const std::string& consequence) {
        const std::string head = "unknown " + kind + " " + quoted(name);
        const std::string nearest = nearestName(name, known);
        _found.push_back({Diagnostic::Severity::Warning, offset,
                          nearest.empty() ? head + " " + consequence
                                          : head + "; did you mean " + quoted(nearest) + "?"});
    }

    void walk(const pugi::xml_node& node, const ElementSchema& schema) {
        for (const pugi::xml_attribute attribute : node.attributes()) {
            checkAttribute(node, attribute, schema);
        }
        for (const pugi::xml_node child : node.children()) {
            // Text, comments and other non-element nodes are not checked.
            if (child.type() != pugi::node_element) {
                continue;
            }
            // Schemas are found by parent name and child name, so a name known under one parent
            // can still be unknown under another.
            const ElementSchema* known = findElementSchema(node.name(), child.name());
            if (known == nullptr) {
                report(offsetOf(child), "element", child.name(), childNamesOf(node.name()),
                       "in <" + std::string(node.name()) + ">; the plug-in ignores it");
                continue;
            }
            walk(child, *known);
        }
    }

    void checkAttribute(const pugi::xml_node& node, const pugi::xml_attribute& attribute,
                        const ElementSchema& schema) {
        const AttributeSchema* known = schema.attribute(attribute.name());
        if (known == nullptr) {
            std::vector<std::string> names;
            for (const AttributeSchema& candidate : schema.attributes) {
                names.emplace_back(candidate.name);
            }
            report(offsetOf(node, attribute), "attribute", attribute.name(), names,
                   "on <" + std::string(node.name()) + ">; the plug-in ignores it");
            return;
        }
        // A rejected value is reported with the attribute's name as its kind, e.g. "unknown mode
        // 'x' (known: ...); " followed by the schema's otherwise text.
        if (!isKnownValue(schema.parent, node.name(), attribute.name(), attribute.value())) {
            const std::vector<std::string> values(known->values.begin(), known->values.end());
            std::string list;
            for (const std::string& entry : values) {
                list += (list.empty() ? "" : ", ") + entry;
            }
            report(offsetOf(node, attribute), attribute.name(), attribute.value(), values,
                   "(known: " + list + "); " + known->otherwise);
        }
    }

    std::vector<Diagnostic> _found;
};

}  // namespace

std::string nearestName(const std::string& name, const std::vector<std::string>& known) {
    std::string nearest;
    // The cut-off is max(2, length/3) + 1 and the comparison is strict. A 12-letter name allows up
    // to 4 edits and a short one up to 2. On a tie the first candidate stays.
    std::size_t best = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (const std::string& candidate : known) {
        // Both sides are lowercased, so a name that differs only in case has distance 0 and is
        // always suggested.
        const std::size_t distance = editDistance(asciiLower(name), asciiLower(candidate));
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

std::vector<Diagnostic> findUnknownNames(const std::string& text) {
    return SchemaWalk().run(text);
}
