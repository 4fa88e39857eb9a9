#pragma once

#include <CLI/CLI.hpp>

#include "commands/RenderCommand.h"

namespace ofxhost {

// Adds the `render` subcommand with its own options (source, output, frames,
// render window, host switches) to the command line; the options shared with
// the other instance commands are added by the caller. What is given lands
// in `request`.
CLI::App* addRenderCommand(CLI::App& app, RenderRequest& request);

// The source picture options (--input, or --size with --pattern) of a
// command that shows the effect over a frame.
void addSourceOptions(CLI::App* command, RenderRequest& request);

}  // namespace ofxhost
