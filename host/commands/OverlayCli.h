#pragma once

#include <CLI/CLI.hpp>

#include "commands/OverlayCommand.h"

namespace ofxhost {

// Adds the `overlay` subcommand with its own options (frame, pixel scale,
// pen and focus events in order, picture, host switches) to the command
// line; the options shared with the other instance commands are added by the
// caller. What is given lands in `request`.
CLI::App* addOverlayCommand(CLI::App& app, OverlayRequest& request);

}  // namespace ofxhost
