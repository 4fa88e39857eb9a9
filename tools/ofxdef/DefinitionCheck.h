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
    // The folder of the effect's kernels: its S.cuh and S_bridge.cu files
    // are the launchers when `launchers` is not given.
    std::string kernelDir;
    // Where to write the kernels' parameter header, the generated launchers
    // and the kernel registry (nothing when empty).
    std::string parametersHeader;
    std::string launcherSource;
    std::string registrySource;
    // A process without a CUDA kernel is no error (definitions that are only
    // described, or that test what the plug-in does without a kernel).
    bool allowMissingKernels = false;
};

// `ofxdef check`: reads the definition (a regular UTF-8 file of at most
// MAX_XML_BYTES), parses it with the plug-in's own parser and looks for
// what the plug-in would ignore or misread. Every finding goes to standard
// error as FILE:LINE:COLUMN: warning|error: MESSAGE. Returns 0 and writes the
// JSON summary, with its "warnings", when there is no error (and, with
// `strict`, no warning); otherwise returns 1 and writes no summary.
int checkDefinition(const CheckOptions& options);
