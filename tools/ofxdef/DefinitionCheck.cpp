/*
 * Runs the check command from start to finish. It refuses an output path that is the definition
 * itself, reads the file under a size limit, rejects bad bytes and parses the text with the
 * plug-in's XMLEffectDefinition. It then works out the set of kernel launchers, collects the
 * problems and, only when nothing failed, writes the generated sources and the JSON summary. All
 * printing shares one LineIndex built from the text, so every diagnostic is placed as
 * FILE:LINE:COLUMN. A parse failure or any error returns 1 before any output file is touched.
 */
#include "DefinitionCheck.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

#include "DefinitionChecker.h"
#include "DefinitionFile.h"
#include "DefinitionJson.h"
#include "Diagnostic.h"
#include "KernelSources.h"
#include "SchemaCheck.h"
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
    // positionOf turns the byte offset into the line and column that the message shows.
    const TextPosition position = lines.positionOf(offset);
    return path + ":" + std::to_string(position.line) + ":" + std::to_string(position.column) +
           ": ";
}

void print(const std::string& path, const LineIndex& lines, const Diagnostic& diagnostic) {
    std::cerr << placeOf(path, lines, diagnostic.offset)
              << (diagnostic.severity == Diagnostic::Severity::Error ? "error: " : "warning: ")
              << diagnostic.message << "\n";
}

// Builds the summary's "warnings" array in diagnostic order, one object per warning; ordered_json
// keeps the keys line, column and message in that order.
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

// An empty outputPath means standard output, and success is the stream state after the flush. A
// file is truncated first and is checked only after close, so a failure while flushing on close is
// still reported.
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

// Writes a generated source unless it already holds `text`, so that
// rechecking an unchanged definition rebuilds nothing.
bool writeIfChanged(const std::string& text, const std::string& outputPath) {
    std::ifstream in(outputPath, std::ios::binary);
    // Reads the whole existing file. When it could not be opened, the stream's failbit is set, the
    // comparison is skipped and the file is written.
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.good() || in.eof()) {
        if (old == text) {
            return true;
        }
    }
    // The reader is closed before writeSummary opens the same path for truncating output.
    in.close();
    return writeSummary(text, outputPath);
}

}  // namespace

int checkDefinition(const CheckOptions& options) {
    const std::string& path = options.inputPath;
    // Checked before anything is read, because writing the summary would truncate the definition
    // it describes.
    if (!options.outputPath.empty() && isSameFile(path, options.outputPath)) {
        std::cerr << "ofxdef: refusing to write the summary over the definition '" << path << "'\n";
        return 1;
    }

    std::string text;
    // Reading stops with an error for files larger than MAX_XML_BYTES; the Outcome carries the
    // reason that is printed.
    if (const Outcome read = readBoundedFile(path, MAX_XML_BYTES, text); !read) {
        std::cerr << "ofxdef: cannot read '" << path << "': " << read.failure().message << "\n";
        return 1;
    }
    // Built once and passed to the checker too, so every diagnostic, from any stage, is placed
    // against the same text.
    const LineIndex lines(text);
    // The first bad byte ends the check before parsing, reported at its own place.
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
        // A misspelt name is often the cause: show those first, at their
        // own places.
        for (const Diagnostic& unknown : findUnknownNames(text)) {
            print(path, lines, unknown);
        }
        // The parse error comes last, at the parser's own offset, with lastErrorWhere appended in
        // parentheses when it is set.
        print(path, lines, {Diagnostic::Severity::Error, definition.lastErrorOffset(), message});
        return 1;
    }

    // Launchers listed are written by hand; otherwise the kernel folder
    // says what there is.
    std::optional<std::set<std::string>> launchers = options.launchers;
    // An explicit launcher list wins and also fills folder.bridges, so the generated launcher and
    // registry sources use the same list. With only a kernel folder, the scan is limited to the
    // stems that the definition's CUDA kernels name. With neither, launchers stays empty and the
    // launcher check is skipped.
    KernelFolder folder;
    if (launchers) {
        folder.bridges = *launchers;
    } else if (!options.kernelDir.empty()) {
        folder = KernelFolder::scan(options.kernelDir, cudaKernelStems(definition));
        launchers = folder.launchers();
    }
    // Only a note: it neither fails the check nor counts as a warning under --strict.
    if (!launchers && !cudaKernelStems(definition).empty()) {
        std::cerr << path
                  << ": note: could not check that the cuda kernels have launchers; give "
                     "--launchers=STEM,... or --kernel-dir=DIR\n";
    }

    std::vector<Diagnostic> warnings;
    bool failed = false;
    // Passing !allowMissingKernels as `rendered` makes a process without a cuda kernel an error
    // unless it is allowed. Errors are printed but not kept; warnings are kept for the --strict
    // count and the summary.
    for (Diagnostic& diagnostic :
         findDefinitionProblems(text, lines, definition, launchers, !options.allowMissingKernels)) {
        print(path, lines, diagnostic);
        if (diagnostic.severity == Diagnostic::Severity::Error) {
            failed = true;
        } else {
            warnings.push_back(std::move(diagnostic));
        }
    }
    // For example, two warnings print "ofxdef: 2 warnings with --strict" and fail the check, even
    // though each one was already printed as a warning.
    if (options.strict && !warnings.empty()) {
        std::cerr << "ofxdef: " << warnings.size() << " warning"
                  << (warnings.size() == 1 ? "" : "s") << " with --strict\n";
        failed = true;
    }
    if (failed) {
        return 1;
    }

    // The generators get only the file name, without its directory.
    const std::string fileName = std::filesystem::path(path).filename().string();
    // Each generated file is written only when its path is given. The first failed write stops the
    // run before the later files and the summary.
    if (!options.parametersHeader.empty() &&
        !writeIfChanged(parameterHeader(definition, fileName), options.parametersHeader)) {
        return 1;
    }
    if (!options.launcherSource.empty() &&
        !writeIfChanged(launcherSource(definition, fileName, folder), options.launcherSource)) {
        return 1;
    }
    if (!options.registrySource.empty() &&
        !writeIfChanged(registrySource(definition, fileName, folder), options.registrySource)) {
        return 1;
    }

    // The summary is built only after every generated source was written, and gets the kept
    // warnings under "warnings".
    nlohmann::ordered_json summary = definitionToJson(definition);
    summary["warnings"] = warningsToJson(lines, warnings);
    // The text was checked to be UTF-8; replacing instead of throwing keeps
    // the tool from ever dying on a byte it was not meant to see.
    const std::string dumped =
        summary.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    return writeSummary(dumped, options.outputPath) ? 0 : 1;
}
