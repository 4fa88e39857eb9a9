/*
 * Registers the `render` subcommand and the source-picture options on a CLI11 app. Each option
 * writes straight into a field of the caller's RenderRequest or its HostOptions, so the request
 * must outlive the parse. Text values are mapped to enums, booleans or OFX depth strings by
 * CheckedTransformer, which rejects any other word. WIDTHxHEIGHT and the render window go through
 * parseSize and parseRenderWindow, which throw HostError on bad text.
 */
#include "commands/RenderCli.h"

#include <map>
#include <string>

#include "commands/CliParsing.h"
#include "ofx/api/ofx_core.h"

namespace ofxhost {

// --input and --size are two ways to get the same source picture, so the exclusion below lets the
// parse reject a command line that gives both.
void addSourceOptions(CLI::App* command, RenderRequest& request) {
    CLI::Option* input =
        command->add_option("--input", request.input, "Source picture: an .exr or .png file");
    CLI::Option* size = addParsed(
        command, "--size", [&request](const std::string& text) { request.size = parseSize(text); },
        "Make the source picture instead: WIDTHxHEIGHT");
    // CLI11 rejects the command line when both are given; sourcePicture relies on at most one
    // being set.
    input->excludes(size);
    command
        ->add_option("--pattern", request.pattern,
                     "What --size makes: checker (default) or gradient")
        ->transform(CLI::CheckedTransformer(std::map<std::string, Pattern>{
            {"checker", Pattern::Checker}, {"gradient", Pattern::Gradient}}))
        ->option_text("checker|gradient");
    // A part name only makes sense for a file being read, so it requires --input; with --size it
    // is a parse error.
    command
        ->add_option("--exr-part", request.files.exrPart,
                     "The part of a multi-part EXR --input to read, by name (default: the first)")
        ->needs(input);
}

// The returned subcommand lets the caller add the shared instance options and check whether
// `render` was chosen.
CLI::App* addRenderCommand(CLI::App& app, RenderRequest& request) {
    CLI::App* command = app.add_subcommand(
        "render",
        "Create an instance, apply the actions, render frames into an image file and "
        "print a JSON summary");
    // The host switches below land in the instance's HostOptions, which runRender later hands to
    // the session.
    HostOptions& options = request.instance.options;
    command
        ->add_option("--output", request.output,
                     "Image file for the last frame: .exr (32-bit float) or .png (8-bit, or "
                     "16-bit with --png-depth 16)")
        ->required();
    command
        ->add_option("--png-depth", request.files.pngDepth,
                     "Bits per component of a .png --output: 8 (default) or 16")
        ->check(CLI::IsMember({8, 16}));
    addSourceOptions(command, request);
    // PositiveNumber stops 0 or negative counts at parse time; renderEffect still checks for
    // callers that build a request without this parser.
    command->add_option("--frames", request.frames, "Frames to render, one after the other")
        ->check(CLI::PositiveNumber);
    addParsed(
        command, "--render-window",
        [&request](const std::string& text) { request.window = parseRenderWindow(text); },
        "Render only these pixels: X1,Y1,X2,Y2 (y up, X2 and Y2 exclusive)");
    // Maps the word to a bool, so "cuda" sets options.cuda to true and "none" sets it to false.
    command->add_option("--gpu", options.cuda, "none (host memory, default) or cuda")
        ->transform(
            CLI::CheckedTransformer(std::map<std::string, bool>{{"none", false}, {"cuda", true}}))
        ->option_text("none|cuda");
    command
        ->add_option("--row-bytes", options.rowLayout,
                     "Rows of host-memory images: packed (default), padded or negative "
                     "(bottom-up buffers)")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, RowLayout>{{"packed", RowLayout::Packed},
                                             {"padded", RowLayout::Padded},
                                             {"negative", RowLayout::Negative}}))
        ->option_text("packed|padded|negative");
    // The user's short names become the OFX bit depth strings that the host hands to plug-ins.
    command
        ->add_option("--depth", options.pixelDepth,
                     "Depth of the host's images: float (default), half or byte")
        ->transform(CLI::CheckedTransformer(std::map<std::string, std::string>{
            {"float", kOfxBitDepthFloat}, {"half", kOfxBitDepthHalf}, {"byte", kOfxBitDepthByte}}))
        ->option_text("float|half|byte");
    return command;
}

}  // namespace ofxhost
