// ofxdef: checks effect definitions with the plug-in's own parser and prints
// what the plug-in would see, as JSON.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>

#include "DefinitionCheck.h"
#include "util/SplitText.h"

int main(int argc, char** argv) {
    CLI::App app{"Effect definition tool"};
    // Exactly one subcommand must be given, and check is the only one defined, so a bare call
    // fails parsing.
    app.require_subcommand(1);

    CheckOptions options;
    CLI::App* check =
        app.add_subcommand("check", "Parse a definition and print its summary as JSON");
    check->add_option("file", options.inputPath, "Effect definition (XML)")->required();
    check->add_option("-o,--output", options.outputPath, "Write the summary to this file");
    check->add_flag("--strict", options.strict, "Fail on warnings too");
    std::string launchers;
    CLI::Option* launcherOption =
        check
            ->add_option(
                "--launchers", launchers,
                "Kernel stems this build has launchers for, separated by commas (may be empty)")
            ->expected(0, 1);
    check->add_option("--kernel-dir", options.kernelDir,
                      "Folder of the kernels (S.cuh, S_bridge.cu); gives the launchers when "
                      "--launchers is not given");
    check->add_option("--parameters-header", options.parametersHeader,
                      "Write the kernels' parameter header to this file");
    check->add_option("--launcher-source", options.launcherSource,
                      "Write the launchers of the kernels in --kernel-dir to this file");
    check->add_option("--registry-source", options.registrySource,
                      "Write the kernel registry of the launchers in --kernel-dir to this file");
    check->add_flag("--allow-missing-kernels", options.allowMissingKernels,
                    "A process without a cuda kernel is no error");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit prints help or the parse error and returns the matching exit code, including
        // for --help.
        return app.exit(error);
    }
    // Whatever the input, the tool reports and exits; it never dies on it.
    try {
        // When the option is present, even empty, options.launchers holds a set, possibly empty.
        // Without it the optional stays unset, so "no launchers" differs from "not told".
        if (launcherOption->count() > 0) {
            options.launchers.emplace();
            for (const std::string& stem : splitText(launchers, ',')) {
                // Empty pieces from "a,,b" or a trailing comma are dropped.
                if (!stem.empty()) {
                    options.launchers->insert(stem);
                }
            }
        }
        // The exit status is whatever checkDefinition returns.
        return checkDefinition(options);
    } catch (const std::exception& error) {
        std::cerr << "ofxdef: internal error: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "ofxdef: internal error\n";
    }
    // Any exception ends here after a message on stderr, with status 1.
    return 1;
}
