#pragma once

#include <optional>
#include <set>
#include <string>

struct CheckOptions {
    std::string inputPath;
    // Where the summary goes; standard output when empty.
    std::string outputPath;
    // Warnings fail the check too.
    bool strict = false;
    // The kernel stems the build has launchers for; when set, a CUDA kernel
    // of another stem is a warning.
    std::optional<std::set<std::string>> launchers;
};

// `ofxdef check`: reads the definition (a regular UTF-8 file of at most
// MAX_XML_BYTES), parses it with the plug-in's own parser and looks for
// what the plug-in would ignore or misread. Every finding goes to standard
// error as FILE:LINE:COLUMN: warning|error: MESSAGE. Returns 0 and writes the
// JSON summary, with its "warnings", when there is no error (and, with
// `strict`, no warning); otherwise returns 1 and writes no summary.
int checkDefinition(const CheckOptions& options);
