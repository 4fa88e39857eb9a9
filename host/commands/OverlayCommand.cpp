/*
 * Runs `ofxhost overlay`. In a session step it checks the picture name, loads the bundle and
 * builds one instance in a project the size of the source picture. It then applies the actions and
 * drives a ViewerOverlay through focus, pen and draw calls. runEvents records every draw and every
 * event's answer in an OverlaySession; editBlocksJson reports only the edit marks added after the
 * actions, and paramValuesJson the values that result. With --picture, framePicture renders the
 * frame, or falls back to the source, and the last draw is painted over it.
 */
#include "commands/OverlayCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>

#include "commands/InstanceCommands.h"
#include "commands/SessionCommand.h"
#include "image/ImageFile.h"
#include "library/EffectInstance.h"
#include "library/HostError.h"
#include "library/ParamValueText.h"
#include "library/RenderFrames.h"
#include "library/StatusNames.h"
#include "overlay/DrawCallJson.h"
#include "overlay/OverlayPicture.h"
#include "overlay/ViewerOverlay.h"
#include "util/CLocale.h"
#include "util/SplitText.h"

namespace ofxhost {

namespace {

// "X,Y" as two finite decimal numbers (a point, whatever the locale).
std::optional<OfxPointD> readPair(const std::string& text) {
    // Text ending in a comma is refused before splitting, whatever splitText makes of an empty
    // last piece.
    if (text.empty() || text.back() == ',') {
        return std::nullopt;
    }
    const std::vector<std::string> pieces = splitText(text, ',');
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    double numbers[2] = {0.0, 0.0};
    for (std::size_t i = 0; i < 2; ++i) {
        const char* begin = pieces[i].c_str();
        char* end = nullptr;
        errno = 0;
        // strtod_l with the C locale always reads '.' as the decimal point. errno is cleared so
        // that ERANGE belongs to this call. The checks refuse empty pieces, trailing junk ("1x"),
        // overflow ("1e400") and inf or nan. "1.5,-2" gives {1.5, -2}.
        numbers[i] = ::strtod_l(begin, &end, cLocale());
        if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(numbers[i])) {
            return std::nullopt;
        }
    }
    return OfxPointD{numbers[0], numbers[1]};
}

const char* eventName(OverlayEvent::Kind kind) {
    switch (kind) {
        case OverlayEvent::Kind::PenDown:
            return "penDown";
        case OverlayEvent::Kind::PenMotion:
            return "penMotion";
        case OverlayEvent::Kind::PenUp:
            return "penUp";
        case OverlayEvent::Kind::FocusGained:
            return "gainFocus";
        case OverlayEvent::Kind::FocusLost:
            return "loseFocus";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

bool isPen(const OverlayEvent& event) {
    return event.kind == OverlayEvent::Kind::PenDown ||
           event.kind == OverlayEvent::Kind::PenMotion || event.kind == OverlayEvent::Kind::PenUp;
}

nlohmann::json eventJson(const OverlayEvent& event, bool handled) {
    nlohmann::json json = {{"event", eventName(event.kind)}, {"handled", handled}};
    if (isPen(event)) {
        json["position"] = nlohmann::json::array({event.position.x, event.position.y});
    }
    return json;
}

ViewerOverlay::Result send(ViewerOverlay& overlay, const OverlayEvent& event) {
    switch (event.kind) {
        case OverlayEvent::Kind::PenDown:
            return overlay.penDown(event.position);
        case OverlayEvent::Kind::PenMotion:
            return overlay.penMotion(event.position);
        case OverlayEvent::Kind::PenUp:
            return overlay.penUp(event.position);
        case OverlayEvent::Kind::FocusGained:
            return overlay.gainFocus();
        case OverlayEvent::Kind::FocusLost:
            return overlay.loseFocus();
    }
    // A kind outside the enumerators is answered with a default reply.
    return {kOfxStatReplyDefault};
}

// What the viewer showed and what the interact answered.
struct OverlaySession {
    // Stays null when the plug-in has no overlay.
    nlohmann::json interact = nullptr;
    nlohmann::json draws = nlohmann::json::array();
    nlohmann::json events = nlohmann::json::array();
    // Replaced on each draw; the picture uses only the final one.
    std::vector<DrawCall> lastDraw;
};

void drawInto(ViewerOverlay& overlay, OverlaySession& session) {
    overlay.draw(session.lastDraw);
    session.draws.push_back(drawCallsJson(session.lastDraw));
}

OverlaySession runEvents(EffectInstance& instance, const OverlayRequest& request) {
    OverlaySession session;
    // With no overlay, every event is recorded as not handled, "draws" stays empty and "interact"
    // stays null.
    if (!instance.plugin().overlay) {
        // Nothing to show them to.
        for (const OverlayEvent& event : request.events) {
            session.events.push_back(eventJson(event, false));
        }
        return session;
    }
    ViewerState viewer;
    viewer.time = request.frame.instance.time;
    viewer.pixelScale = request.pixelScale;
    ViewerOverlay overlay(instance, viewer);
    session.interact = overlay.label();
    // The focus and one draw come before any event, so "draws" always has one more entry than
    // "events": two events give three draws.
    overlay.gainFocus();
    bool focused = true;
    drawInto(overlay, session);
    for (const OverlayEvent& event : request.events) {
        // A pen event after a FocusLost quietly gains the focus back first; that gainFocus answer
        // is not recorded. "focused" reflects only the most recent event, and a FocusGained event
        // is sent even when already focused.
        if (isPen(event) && !focused) {
            overlay.gainFocus();
        }
        session.events.push_back(eventJson(event, send(overlay, event).handled()));
        focused = event.kind != OverlayEvent::Kind::FocusLost;
        drawInto(overlay, session);
    }
    return session;
}

// Marks before `from` were made by the scripted actions and are skipped. A begin mark carries its
// label; an end mark is written as {"end": null}.
nlohmann::json editBlocksJson(const ParamSet& params, std::size_t from) {
    nlohmann::json blocks = nlohmann::json::array();
    const std::vector<ParamSet::EditMark>& marks = params.editMarks();
    for (std::size_t i = from; i < marks.size(); ++i) {
        blocks.push_back(marks[i].begin ? nlohmann::json{{"begin", marks[i].label}}
                                        : nlohmann::json{{"end", nullptr}});
    }
    return blocks;
}

nlohmann::json paramValuesJson(const ImageEffect& effect) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& param : effect.params().params()) {
        nlohmann::json value = valueJson(*param);
        // Parameters whose value JSON is null are left out of "params".
        if (!value.is_null()) {
            values[param->name()] = std::move(value);
        }
    }
    return values;
}

// The frame as the viewer shows it: rendered by the effect, else the source.
RgbaImage framePicture(EffectInstance& instance, const OverlayRequest& request,
                       const RgbaImage& source, std::vector<std::string>& warnings) {
    // Only the time is set; every other render setting keeps its default.
    RenderSettings settings;
    settings.time = request.frame.instance.time;
    std::string failure;
    try {
        RenderResult rendered = renderFrames(instance, source, settings, warnings);
        // A non-OK status or a HostError leads to the fallback. Any other exception propagates to
        // the caller. The warning names the status and, when given, its reason.
        if (rendered.status == kOfxStatOK) {
            return std::move(rendered.image);
        }
        failure = statusName(rendered.status);
        if (!rendered.reason.empty()) {
            failure += ": " + rendered.reason;
        }
    } catch (const HostError& error) {
        failure = error.what();
    }
    warnings.push_back("the frame could not be rendered (" + failure +
                       "); the overlay is drawn over the source picture");
    // A copy of the source, so the caller may draw on it freely.
    return source;
}

nlohmann::json overlayOnInstance(EffectInstance& instance, const OverlayRequest& request,
                                 const RgbaImage& source, std::vector<std::string>& warnings) {
    // The actions come first so the overlay sees the edited values. marksBefore is taken after
    // them, so their own edit marks are not reported.
    applyActions(instance, request.frame.instance);
    const std::size_t marksBefore = instance.effect().params().editMarks().size();
    const OverlaySession session = runEvents(instance, request);
    const nlohmann::json result = {
        {"interact", session.interact},
        {"draws", session.draws},
        {"events", session.events},
        {"editBlocks", editBlocksJson(instance.effect().params(), marksBefore)},
        {"params", paramValuesJson(instance.effect())}};
    // The JSON is already built, so rendering and writing the picture cannot change what is
    // printed, only add warnings or throw.
    if (!request.frame.output.empty()) {
        RgbaImage picture = framePicture(instance, request, source, warnings);
        drawOverlayPicture(picture, session.lastDraw, request.pixelScale);
        writeImageFile(request.frame.output, picture, request.frame.files);
    }
    return result;
}

}  // namespace

// The prefix must match exactly, in lower case: "down:10,20" gives PenDown at (10, 20). A matching
// prefix with a bad pair ("down:10") falls through to the other prefixes, which cannot match, and
// ends in the throw.
OverlayEvent parsePenEvent(const std::string& text) {
    static const std::pair<const char*, OverlayEvent::Kind> kinds[] = {
        {"down:", OverlayEvent::Kind::PenDown},
        {"motion:", OverlayEvent::Kind::PenMotion},
        {"up:", OverlayEvent::Kind::PenUp},
    };
    for (const auto& [prefix, kind] : kinds) {
        const std::string start = prefix;
        if (text.compare(0, start.size(), start) == 0) {
            if (const std::optional<OfxPointD> position = readPair(text.substr(start.size()))) {
                return {kind, *position};
            }
        }
    }
    throw HostError("a pen event is down:X,Y, motion:X,Y or up:X,Y, not '" + text + "'");
}

// Focus events carry a zero position; eventJson prints a position only for pen events.
OverlayEvent parseFocusEvent(const std::string& text) {
    if (text == "lost") {
        return {OverlayEvent::Kind::FocusLost, {0.0, 0.0}};
    }
    if (text == "gained") {
        return {OverlayEvent::Kind::FocusGained, {0.0, 0.0}};
    }
    throw HostError("a focus event is lost or gained, not '" + text + "'");
}

// Both parts must be strictly positive: "2,2" passes, while "0,1" and "-1,1" are refused.
OfxPointD parsePixelScale(const std::string& text) {
    const std::optional<OfxPointD> scale = readPair(text);
    if (!scale || scale->x <= 0.0 || scale->y <= 0.0) {
        throw HostError("a pixel scale is SX,SY, both above 0, not '" + text + "'");
    }
    return *scale;
}

int runOverlay(const OverlayRequest& request, std::ostream& out, std::ostream& err) {
    const auto steps = [&](HostSession& session, std::vector<std::string>& warnings) {
        const std::string& output = request.frame.output;
        // The picture name is checked before anything is loaded, so a bad name fails before any
        // plug-in code runs.
        if (!output.empty() && !knownImageFileName(output)) {
            throw HostError("--picture must name an .exr or .png file, not '" + output + "'");
        }
        const RgbaImage source = sourcePicture(request.frame);
        session.load(request.frame.instance.bundle);
        session.describe();
        const PluginDescription& plugin = session.plugins().front();
        nlohmann::json result;
        {
            // The project size follows the source picture, so canonical coordinates match the
            // frame's pixels.
            EffectInstance instance(plugin, plugin.contexts.front(),
                                    ProjectSize{source.width(), source.height()});
            try {
                result = overlayOnInstance(instance, request, source, warnings);
            } catch (const std::exception&) {
                // Warnings are appended rather than assigned, because framePicture may already
                // have added render warnings to the same vector.
                warnings.insert(warnings.end(), instance.warnings().begin(),
                                instance.warnings().end());
                throw;
            }
            warnings.insert(warnings.end(), instance.warnings().begin(), instance.warnings().end());
        }
        session.unload();
        return result;
    };
    return runSessionCommand(request.frame.instance.options, out, err, steps);
}

}  // namespace ofxhost
