/*
 * Implements `ofxhost render`: it turns the command line's size and window text into numbers,
 * builds the source picture from a file or a pattern, and drives a HostSession through load,
 * describe, instance creation, actions and frame rendering. renderEffect does the plug-in work and
 * gathers warnings; runRender wraps it in runSessionCommand, checks the output name first, builds
 * the JSON summary and writes the last frame only when the Render action succeeded. A failed
 * render still carries its JSON out in a ResultError.
 */
#include "commands/RenderCommand.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <ostream>

#include "commands/SessionCommand.h"
#include "image/ImageFile.h"
#include "library/CudaDevice.h"
#include "library/EffectInstance.h"
#include "library/HostError.h"
#include "library/StatusNames.h"
#include "ofx/api/ofx_image_effect.h"
#include "util/SplitText.h"

namespace ofxhost {

namespace {

// The whole piece as a decimal integer.
std::optional<int> readInteger(const std::string& piece) {
    // strtol skips leading whitespace and takes a sign, so " 5" and "+5" read as 5, while "5x" is
    // rejected because `end` stops at the 'x'.
    const char* begin = piece.c_str();
    char* end = nullptr;
    // errno must be cleared first, since strtol only sets it on overflow and a stale ERANGE would
    // reject a good number.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // The explicit int bounds matter where long is wider than int: "3000000000" fits a 64-bit long
    // without ERANGE but is still refused here.
    if (end == begin || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// `text` split at `separator` into exactly `count` integers, or nothing.
std::optional<std::vector<int>> readIntegers(const std::string& text, char separator,
                                             std::size_t count) {
    // A final separator would be dropped by the split.
    if (text.empty() || text.back() == separator) {
        return std::nullopt;
    }
    const std::vector<std::string> pieces = splitText(text, separator);
    // A wrong count fails the whole text: "1,2,3" for a four-corner window gives nothing, as does
    // "10x20x30" for a size.
    if (pieces.size() != count) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (const std::string& piece : pieces) {
        const std::optional<int> number = readInteger(piece);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

// `what` names the option in the message, so the user sees which argument was out of range.
void checkSize(int width, int height, const std::string& what) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
        throw HostError(what + ": " + std::to_string(width) + "x" + std::to_string(height) +
                        " is not a size from 1x1 to " + std::to_string(kMaxImageSide) + "x" +
                        std::to_string(kMaxImageSide));
    }
}

// The carriage return rewrites the same terminal line for each frame; only the last frame ends it
// with a newline, e.g. "frame 3 of 3: 12.5 ms\n".
void printProgress(std::ostream& err, int frame, int frames, double milliseconds) {
    char line[96];
    std::snprintf(line, sizeof line, "\rframe %d of %d: %.1f ms", frame, frames, milliseconds);
    err << line << (frame == frames ? "\n" : "") << std::flush;
}

}  // namespace

RgbaImage sourcePicture(const RenderRequest& request) {
    // A default size of 0x0 together with no --input means neither source was given.
    if (request.input.empty() && request.size.width == 0 && request.size.height == 0) {
        throw HostError("give a source picture: --input FILE or --size WIDTHxHEIGHT");
    }
    // With no --input file, a size was given, so it is range-checked before any pixels are
    // allocated for the pattern.
    if (request.input.empty()) {
        checkSize(request.size.width, request.size.height, "--size");
        return makePattern(request.size.width, request.size.height, request.pattern);
    }
    return readImageFile(request.input, request.files);
}

ProjectSize parseSize(const std::string& text) {
    const std::optional<std::vector<int>> sides = readIntegers(text, 'x', 2);
    if (!sides) {
        throw HostError("a size is WIDTHxHEIGHT, not '" + text + "'");
    }
    checkSize((*sides)[0], (*sides)[1], "size");
    return {(*sides)[0], (*sides)[1]};
}

OfxRectI parseRenderWindow(const std::string& text) {
    const std::optional<std::vector<int>> corners = readIntegers(text, ',', 4);
    if (!corners) {
        throw HostError("a render window is X1,Y1,X2,Y2, not '" + text + "'");
    }
    // The corners are passed through as given; their order and bounds are not checked here.
    return {(*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]};
}

RenderResult renderEffect(HostSession& session, const RenderRequest& request,
                          const RgbaImage& source, std::vector<std::string>& warnings,
                          const std::function<void(int, int, double)>& progress) {
    const HostOptions& options = session.host().options();
    // Checked before any device or plug-in work, so a bad count fails without loading the bundle.
    if (request.frames < 1) {
        throw HostError("--frames must be at least 1, not " + std::to_string(request.frames));
    }
    std::optional<CudaDevice> device;
    if (options.cuda) {
        // Negative row bytes mean bottom-up host buffers; this combination is refused before a
        // CUDA device is set up.
        if (options.rowLayout == RowLayout::Negative) {
            throw HostError(
                "negative row bytes are for images in host memory; CUDA images have positive "
                "row bytes");
        }
        device.emplace();
    }
    // A session that already holds a plug-in is reused instead of loading the request's bundle
    // again.
    if (!session.isLoaded()) {
        session.load(request.instance.bundle);
    }
    session.describe();
    // Only the first described plug-in and its first listed context are used.
    const PluginDescription& plugin = session.plugins().front();
    RenderResult result;
    {
        // The instance lives in this inner scope so that it is destroyed before session.unload()
        // below.
        EffectInstance instance(plugin, plugin.contexts.front(),
                                ProjectSize{source.width(), source.height()});
        try {
            applyActions(instance, request.instance);
            RenderSettings settings;
            settings.time = request.instance.time;
            settings.frames = request.frames;
            settings.window = request.window;
            settings.device = device ? &*device : nullptr;
            settings.progress = progress;
            result = renderFrames(instance, source, settings, warnings);
        } catch (const std::exception&) {
            // Instance warnings are copied on failure too, so runSessionCommand can print them
            // before the error, and the original exception is rethrown unchanged.
            warnings.insert(warnings.end(), instance.warnings().begin(), instance.warnings().end());
            throw;
        }
        warnings.insert(warnings.end(), instance.warnings().begin(), instance.warnings().end());
    }
    // Reached only after the instance's scope has closed.
    session.unload();
    return result;
}

int runRender(const RenderRequest& request, std::ostream& out, std::ostream& err) {
    const auto steps = [&](HostSession& session, std::vector<std::string>& warnings) {
        // The output name is checked before the source is read or any frame is rendered, so a bad
        // extension fails at once.
        if (!knownImageFileName(request.output)) {
            throw HostError("--output must name an .exr or .png file, not '" + request.output +
                            "'");
        }
        const RgbaImage source = sourcePicture(request);
        std::function<void(int, int, double)> progress;
        if (request.progress) {
            progress = [&err](int frame, int frames, double milliseconds) {
                printProgress(err, frame, frames, milliseconds);
            };
        }
        const RenderResult result = renderEffect(session, request, source, warnings, progress);
        // The summary is built before the status check so that a failed render can still carry it
        // in the ResultError; "frames" counts the timings actually recorded.
        const nlohmann::json json = {{"status", statusName(result.status)},
                                     {"identity", result.identity},
                                     {"backend", result.cuda ? "cuda" : "cpu"},
                                     {"width", source.width()},
                                     {"height", source.height()},
                                     {"frames", result.milliseconds.size()},
                                     {"milliseconds", result.milliseconds}};
        // A failed render throws with the JSON attached, so no output file is written and the
        // caller prints both the summary and the error.
        if (result.status != kOfxStatOK) {
            std::string message = std::string(kOfxImageEffectActionRender) + " of " +
                                  session.plugins().front().identifier +
                                  " failed: " + statusName(result.status);
            if (!result.reason.empty()) {
                message += " (" + result.reason + ")";
            }
            throw ResultError(message, json);
        }
        writeImageFile(request.output, result.image, request.files);
        return json;
    };
    // An indent of -1 prints the JSON summary on one line.
    return runSessionCommand(request.instance.options, out, err, steps, -1);
}

}  // namespace ofxhost
