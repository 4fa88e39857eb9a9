#include "DefinitionCheck.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "DefinitionChecker.h"
#include "DefinitionFile.h"
#include "DefinitionJson.h"
#include "Diagnostic.h"
#include "TextBytes.h"
#include "definition/XMLEffectDefinition.h"
#include "util/BoundedFile.h"
#include "util/BoundedXml.h"

namespace {

// FILE:LINE:COLUMN: (or FILE: when there is no place), as compilers write it.
std::string placeOf(const std::string& path, const LineIndex& lines, std::ptrdiff_t offset) {
    if (offset < 0) {
        return path + ": ";
    }
    const TextPosition position = lines.positionOf(offset);
    return path + ":" + std::to_string(position.line) + ":" + std::to_string(position.column) +
           ": ";
}

void print(const std::string& path, const LineIndex& lines, const Diagnostic& diagnostic) {
    std::cerr << placeOf(path, lines, diagnostic.offset)
              << (diagnostic.severity == Diagnostic::Severity::Error ? "error: " : "warning: ")
              << diagnostic.message << "\n";
}

nlohmann::ordered_json warningsToJson(const LineIndex& lines,
                                      const std::vector<Diagnostic>& diagnostics) {
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const Diagnostic& diagnostic : diagnostics) {
        const TextPosition position = lines.positionOf(diagnostic.offset);
        warnings.push_back({{"line", position.line},
                            {"column", position.column},
                            {"message", diagnostic.message}});
    }
    return warnings;
}

bool writeSummary(const std::string& summary, const std::string& outputPath) {
    if (outputPath.empty()) {
        std::cout << summary;
        std::cout.flush();
        return std::cout.good();
    }
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out << summary;
    out.close();
    if (!out) {
        std::cerr << "ofxdef: cannot write '" << outputPath << "'\n";
        return false;
    }
    return true;
}

}  // namespace

int checkDefinition(const CheckOptions& options) {
    const std::string& path = options.inputPath;
    if (!options.outputPath.empty() && isSameFile(path, options.outputPath)) {
        std::cerr << "ofxdef: refusing to write the summary over the definition '" << path << "'\n";
        return 1;
    }

    std::string text;
    std::string reason;
    if (!readBoundedFile(path, MAX_XML_BYTES, text, reason)) {
        std::cerr << "ofxdef: cannot read '" << path << "': " << reason << "\n";
        return 1;
    }
    const LineIndex lines(text);
    if (const std::optional<Diagnostic> bad = findBadByte(text)) {
        print(path, lines, *bad);
        return 1;
    }

    // The plug-in parses the embedded copy of this text the same way.
    XMLEffectDefinition definition;
    if (!definition.parseFromEmbeddedXML(text.c_str())) {
        std::string message = definition.lastError();
        if (!definition.lastErrorWhere().empty()) {
            message += " (" + definition.lastErrorWhere() + ")";
        }
        print(path, lines, {Diagnostic::Severity::Error, definition.lastErrorOffset(), message});
        return 1;
    }

    std::vector<Diagnostic> warnings;
    bool failed = false;
    for (Diagnostic& diagnostic :
         findDefinitionProblems(text, lines, definition, options.launchers)) {
        print(path, lines, diagnostic);
        if (diagnostic.severity == Diagnostic::Severity::Error) {
            failed = true;
        } else {
            warnings.push_back(std::move(diagnostic));
        }
    }
    if (options.strict && !warnings.empty()) {
        std::cerr << "ofxdef: " << warnings.size() << " warning"
                  << (warnings.size() == 1 ? "" : "s") << " with --strict\n";
        failed = true;
    }
    if (failed) {
        return 1;
    }

    nlohmann::ordered_json summary = definitionToJson(definition);
    summary["warnings"] = warningsToJson(lines, warnings);
    // The text was checked to be UTF-8; replacing instead of throwing keeps
    // the tool from ever dying on a byte it was not meant to see.
    const std::string dumped =
        summary.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    return writeSummary(dumped, options.outputPath) ? 0 : 1;
}
