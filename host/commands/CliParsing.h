#pragma once

#include <string>

#include <CLI/CLI.hpp>

#include "library/HostError.h"

namespace ofxhost {

// An option of `command` whose text `parse` turns into the request's value;
// the HostError it throws becomes the command line's error.
template <typename Parse>
CLI::Option* addParsed(CLI::App* command, const std::string& name, Parse parse,
                       const std::string& help) {
    return command->add_option_function<std::string>(
        name,
        [name, parse](const std::string& text) {
            try {
                parse(text);
            } catch (const HostError& error) {
                throw CLI::ValidationError(name, error.what());
            }
        },
        help);
}

}  // namespace ofxhost
