// ofxhost: a headless OFX host for looking at a plug-in without a host
// application.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>
#include <string>

#include "commands/DescribeCommand.h"
#include "commands/InstanceCommands.h"
#include "commands/OverlayCli.h"
#include "commands/RenderCli.h"
#include "library/HostError.h"
#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_draw.h"
#include "ofx/api/ofx_parametric_param.h"

// Exactly one subcommand is required; describe is the fallback at the end, reached when none of
// the other four was parsed.
int main(int argc, char** argv) {
    CLI::App app{"ofxhost: a headless OFX host"};
    app.require_subcommand(1);

    ofxhost::DescribeRequest describe;
    // Describe's switches are gathered in plain locals and turned into HostOptions only after
    // parsing, once describe is known to be the command.
    std::string context;
    std::string refusedCurves;
    bool noDrawSuite = false;
    bool noParametricSuite = false;
    bool refuseOverlayV2 = false;
    CLI::App* describeCommand =
        app.add_subcommand("describe", "Describe a plug-in bundle and print it as JSON");
    describeCommand->add_option("BUNDLE", describe.bundle, "NAME.ofx.bundle directory or .ofx file")
        ->required();
    // IsMember limits the text to the two short context names; an empty string means no --context
    // was given.
    describeCommand->add_option("--context", context, "Describe only this context")
        ->check(CLI::IsMember({"filter", "general"}));
    describeCommand->add_flag("--no-draw-suite", noDrawSuite,
                              "Behave like a host without a draw suite");
    describeCommand->add_flag("--no-parametric-suite", noParametricSuite,
                              "Behave like a host without a parametric parameter suite");
    // The accepted words are exactly the keys of the refusals map below.
    describeCommand
        ->add_option("--refuse-curves", refusedCurves,
                     "Refuse parametric curve definition with this status")
        ->check(CLI::IsMember({"unsupported", "unknown"}));
    describeCommand->add_flag("--refuse-overlay-v2", refuseOverlayV2,
                              "Reject the OFX 1.5 overlay property "
                              "OfxImageEffectPluginPropOverlayInteractV2");

    // params, identity, render and overlay: one instance, with the user's actions in
    // the order given.
    const auto addInstanceOptions = [](CLI::App* command, ofxhost::InstanceRequest& instance) {
        command->add_option("BUNDLE", instance.bundle, "NAME.ofx.bundle directory or .ofx file")
            ->required();
        // trigger_on_parse runs the callback as each option is met, so HostError text surfaces as
        // a CLI11 validation error naming the option. CLI11_PARSE then prints it and returns the
        // error status.
        command
            ->add_option_function<std::string>(
                "--time",
                [&instance](const std::string& text) {
                    try {
                        instance.time = ofxhost::parseTime(text);
                    } catch (const ofxhost::HostError& error) {
                        throw CLI::ValidationError("--time", error.what());
                    }
                },
                "Time of the actions, in frames")
            ->trigger_on_parse();
        // Because each occurrence triggers its callback during the parse, every --set and --press
        // is appended at once, in command-line order, even with TakeLast. A --set followed by a
        // --press and another --set gives three actions in that order.
        command
            ->add_option_function<std::string>(
                "--set",
                [&instance](const std::string& text) {
                    try {
                        instance.actions.push_back(ofxhost::parseSetAction(text));
                    } catch (const ofxhost::HostError& error) {
                        throw CLI::ValidationError("--set", error.what());
                    }
                },
                "Set a parameter as a user would: NAME=VALUE (numbers separated by commas, "
                "true/false, a text, or a choice's index)")
            ->trigger_on_parse()
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        command
            ->add_option_function<std::string>(
                "--press",
                [&instance](const std::string& name) {
                    instance.actions.push_back(
                        {ofxhost::InstanceAction::Kind::Press, name, std::string()});
                },
                "Press a push button")
            ->trigger_on_parse()
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        // The option value is checked against {"convert"}; the callback ignores it and only turns
        // the conversion on.
        command
            ->add_option_function<std::string>(
                "--normalised-defaults",
                [&instance](const std::string&) {
                    instance.options.convertNormalisedDefaults = true;
                },
                "convert: multiply Double2D defaults declared in normalised coordinates by the "
                "project size, as some hosts do")
            ->check(CLI::IsMember({"convert"}));
    };
    // params and identity share one request, since at most one subcommand's options are filled.
    ofxhost::InstanceRequest instance;
    CLI::App* paramsCommand = app.add_subcommand(
        "params", "Create an instance, apply the actions and print every parameter as JSON");
    addInstanceOptions(paramsCommand, instance);
    CLI::App* identityCommand = app.add_subcommand(
        "identity", "Create an instance, apply the actions and print its identity answer");
    addInstanceOptions(identityCommand, instance);
    ofxhost::RenderRequest render;
    // The render and overlay subcommands get the same instance options, stored inside their own
    // requests (render.instance, overlay.frame.instance).
    addInstanceOptions(ofxhost::addRenderCommand(app, render), render.instance);
    ofxhost::OverlayRequest overlay;
    addInstanceOptions(ofxhost::addOverlayCommand(app, overlay), overlay.frame.instance);

    // On a parse error or --help, this returns from main before any command runs.
    CLI11_PARSE(app, argc, argv);

    if (paramsCommand->parsed()) {
        return ofxhost::runParams(instance, std::cout, std::cerr);
    }
    if (identityCommand->parsed()) {
        return ofxhost::runIdentity(instance, std::cout, std::cerr);
    }
    // Overlay and render are found by name, because the subcommand pointers are not kept.
    if (app.got_subcommand("overlay")) {
        return ofxhost::runOverlay(overlay, std::cout, std::cerr);
    }
    if (app.got_subcommand("render")) {
        // Progress is shown only when stderr is a terminal, so redirected output stays free of it.
        render.progress = isatty(STDERR_FILENO) != 0;
        return ofxhost::runRender(render, std::cout, std::cerr);
    }

    if (!context.empty()) {
        describe.context = context;
    }
    // at() cannot miss, because IsMember has already limited refusedCurves to these keys or left
    // it empty.
    const std::map<std::string, OfxStatus> refusals = {{"unsupported", kOfxStatErrUnsupported},
                                                       {"unknown", kOfxStatErrUnknown}};
    if (!refusedCurves.empty()) {
        describe.options.curveDefinitionStatus = refusals.at(refusedCurves);
    }
    if (noDrawSuite) {
        describe.options.withheldSuites.insert({kOfxDrawSuite, 1});
    }
    if (noParametricSuite) {
        describe.options.withheldSuites.insert({kOfxParametricParameterSuite, 1});
    }
    // The overlay V2 property is accepted unless --refuse-overlay-v2 was given.
    describe.options.overlayInteractV2 = !refuseOverlayV2;
    return ofxhost::runDescribe(describe, std::cout, std::cerr);
}
