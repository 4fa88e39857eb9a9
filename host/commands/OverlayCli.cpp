/*
 * Registers the `overlay` subcommand with its own options. Each option callback parses its text
 * straight into the OverlayRequest, using the parsers from OverlayCommand, which throw HostError
 * on bad text. The bundle, time, set and press options are added afterwards by the caller on the
 * returned subcommand.
 */
#include "commands/OverlayCli.h"

#include <string>

#include "commands/CliParsing.h"
#include "commands/RenderCli.h"
#include "ofx/api/ofx_draw.h"

namespace ofxhost {

CLI::App* addOverlayCommand(CLI::App& app, OverlayRequest& request) {
    CLI::App* command = app.add_subcommand(
        "overlay",
        "Create an instance and its overlay, draw it, send pen and focus events, and print "
        "what was drawn and edited as JSON");
    // The frame's source options (input picture or size) fill request.frame, as they do for
    // render.
    addSourceOptions(command, request.frame);
    addParsed(
        command, "--pixel-scale",
        [&request](const std::string& text) { request.pixelScale = parsePixelScale(text); },
        "Canonical units per screen pixel: SX,SY (default 1,1; 2,2 shows the frame at half "
        "size)");
    // Pen and focus events go into one list, in command-line order.
    addParsed(
        command, "--pen",
        [&request](const std::string& text) { request.events.push_back(parsePenEvent(text)); },
        "A pen event at frame coordinates: down:X,Y, motion:X,Y or up:X,Y")
        ->trigger_on_parse()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Like --pen, each --focus is appended during the parse, so pen and focus events interleave in
    // one list in the order typed. "--pen down:1,1 --focus lost --pen up:2,2" gives three events
    // in that order.
    addParsed(
        command, "--focus",
        [&request](const std::string& text) { request.events.push_back(parseFocusEvent(text)); },
        "The viewer loses or gains the focus: lost or gained")
        ->trigger_on_parse()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    command->add_option("--picture", request.frame.output,
                        "Write the frame with the last drawing over it: .png or .exr (8-bit)");
    HostOptions& options = request.frame.instance.options;
    // Unlike describe's boolean flags, these callbacks write straight into the instance's host
    // options while parsing.
    command->add_flag_callback(
        "--no-draw-suite",
        [&options] {
            options.withheldSuites.insert({kOfxDrawSuite, 1});
        },
        "Behave like a host without a draw suite");
    command->add_flag_callback(
        "--refuse-overlay-v2", [&options] { options.overlayInteractV2 = false; },
        "Reject the OFX 1.5 overlay property OfxImageEffectPluginPropOverlayInteractV2");
    return command;
}

}  // namespace ofxhost
