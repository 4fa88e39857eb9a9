/*
 * Drives one plug-in's overlay interact for a viewer. Construction makes an Interact from the
 * overlay the plug-in registered, with a viewport equal to the project extent in screen pixels. It
 * sets the pixel scale and background, then sends the create action; destruction sends the destroy
 * action. Each event method builds its in-arguments and goes through send, which calls the entry
 * point via the instance's interactAction at the viewer's time. Draw collects the plug-in's
 * draw-suite calls, and the pen methods track whether the pen is down.
 */
#include "overlay/ViewerOverlay.h"

#include <cmath>

#include "library/Host.h"
#include "library/HostError.h"
#include "library/StatusNames.h"
#include "ofx/api/ofx_api.h"
#include "overlay/DrawContext.h"

namespace ofxhost {

namespace {

// Divides the project extent in canonical units by canonical units per screen pixel: an extent of
// 1920 by 1080 at pixel scale 2 gives a 960 by 540 viewport.
OfxPointI viewportOf(const ImageEffect& effect, const OfxPointD& pixelScale) {
    const std::vector<double> extent =
        effect.properties().getDoubles(kOfxImageEffectPropProjectExtent);
    return {static_cast<int>(std::lround(extent[0] / pixelScale.x)),
            static_cast<int>(std::lround(extent[1] / pixelScale.y))};
}

const Interact& overlayOf(const EffectInstance& instance) {
    const PluginDescription& plugin = instance.plugin();
    // An effect without an overlay throws here, before any Interact is made.
    if (!plugin.overlay) {
        throw HostError(plugin.identifier + " registered no overlay interact");
    }
    return *plugin.overlay;
}

}  // namespace

ViewerOverlay::ViewerOverlay(EffectInstance& instance, const ViewerState& viewer)
    : _instance(instance),
      _viewer(viewer),
      _interact(std::make_unique<Interact>(overlayOf(instance), instance.effect().handle(),
                                           viewportOf(instance.effect(), viewer.pixelScale))) {
    PropertySet& properties = _interact->properties();
    // These properties are set on the interact before the create action, so the plug-in can
    // already read them while creating.
    properties.setDoubles(kOfxInteractPropPixelScale, {viewer.pixelScale.x, viewer.pixelScale.y});
    properties.setDoubles(kOfxInteractPropBackgroundColour,
                          {viewer.background.r, viewer.background.g, viewer.background.b});
    const Result created = send(kOfxActionCreateInstanceInteract, nullptr);
    // kOfxStatReplyDefault counts as success alongside kOfxStatOK. Any other status throws, and
    // the destructor then never runs, so no destroy action follows a failed create.
    if (created.status != kOfxStatOK && created.status != kOfxStatReplyDefault) {
        throw ActionError(
            "the overlay interact's " + std::string(kOfxActionCreateInstanceInteract) + " of " +
                instance.plugin().identifier + " failed: " + statusName(created.status),
            created.status);
    }
}

ViewerOverlay::~ViewerOverlay() {
    // The destroy action's status is discarded.
    send(kOfxActionDestroyInstanceInteract, nullptr);
}

std::string ViewerOverlay::label() const {
    // The label is read from the registered overlay's properties, not from the created interact.
    return overlayOf(_instance).properties().getString(kOfxPropLabel);
}

// Arguments shared by the draw, pen and focus actions, with the render scale fixed at 1 by 1.
void ViewerOverlay::addCommonArguments(PropertySet& inArgs) const {
    inArgs.addPointer(kOfxPropEffectInstance, {_instance.effect().handle()})
        .addDouble(kOfxInteractPropPixelScale, {_viewer.pixelScale.x, _viewer.pixelScale.y})
        .addDouble(kOfxInteractPropBackgroundColour,
                   {_viewer.background.r, _viewer.background.g, _viewer.background.b})
        .addDouble(kOfxPropTime, {_viewer.time})
        .addDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
}

ViewerOverlay::Result ViewerOverlay::send(const char* action, const PropertySet* inArgs) {
    OfxPluginEntryPoint* entry = _interact->entry();
    const OfxInteractHandle handle = _interact->handle();
    // A null inArgs, as for create and destroy, is passed as a null property set handle.
    const OfxPropertySetHandle arguments = inArgs != nullptr ? inArgs->handle() : nullptr;
    // The entry point call goes to the instance's interactAction with the viewer's time, and no
    // out-arguments are passed.
    return {_instance.interactAction(_viewer.time,
                                     [&] { return entry(action, handle, arguments, nullptr); })};
}

ViewerOverlay::Result ViewerOverlay::draw(std::vector<DrawCall>& calls) {
    // Without the draw suite the plug-in gets no context, as from a host
    // that draws overlays with OpenGL.
    const bool drawSuite = _instance.effect().host().fetchSuite(kOfxDrawSuite, 1) != nullptr;
    // The context lives only for this call, so its handle names nothing once draw returns.
    DrawContext context;
    PropertySet inArgs;
    addCommonArguments(inArgs);
    inArgs.addPointer(kOfxInteractPropDrawContext,
                      {drawSuite ? static_cast<void*>(context.handle()) : nullptr});
    // Active only around the action, so suite calls made with this handle at any other time fail
    // with kOfxStatFailed.
    context.setActive(true);
    const Result result = send(kOfxInteractActionDraw, &inArgs);
    context.setActive(false);
    // The recording is copied out whatever status the action returned.
    calls = context.calls();
    return result;
}

ViewerOverlay::Result ViewerOverlay::pen(const char* action, const OfxPointD& position) {
    // Adds the pen position in canonical units and its viewport pixel, which is position over
    // pixel scale rounded: (101, 50) at scale 2 gives (51, 25). Pressure is 1 while the pen is
    // down and 0 otherwise.
    PropertySet inArgs;
    addCommonArguments(inArgs);
    // The viewport shows the frame from its origin corner, y up.
    inArgs.addDouble(kOfxInteractPropPenPosition, {position.x, position.y})
        .addInt(kOfxInteractPropPenViewportPosition,
                {static_cast<int>(std::lround(position.x / _viewer.pixelScale.x)),
                 static_cast<int>(std::lround(position.y / _viewer.pixelScale.y))})
        .addDouble(kOfxInteractPropPenPressure, {_penPressed ? 1.0 : 0.0});
    return send(action, &inArgs);
}

ViewerOverlay::Result ViewerOverlay::penDown(const OfxPointD& position) {
    // Set before sending, so pen-down already reports pressure 1; penUp clears it first, so pen-up
    // reports 0.
    _penPressed = true;
    return pen(kOfxInteractActionPenDown, position);
}

ViewerOverlay::Result ViewerOverlay::penMotion(const OfxPointD& position) {
    // Motion reports whatever pressure the last pen-down or pen-up left.
    return pen(kOfxInteractActionPenMotion, position);
}

ViewerOverlay::Result ViewerOverlay::penUp(const OfxPointD& position) {
    _penPressed = false;
    return pen(kOfxInteractActionPenUp, position);
}

ViewerOverlay::Result ViewerOverlay::gainFocus() {
    PropertySet inArgs;
    addCommonArguments(inArgs);
    return send(kOfxInteractActionGainFocus, &inArgs);
}

ViewerOverlay::Result ViewerOverlay::loseFocus() {
    PropertySet inArgs;
    addCommonArguments(inArgs);
    return send(kOfxInteractActionLoseFocus, &inArgs);
}

ViewerOverlay::Result ViewerOverlay::key(const char* action, int symbol, const std::string& text) {
    PropertySet inArgs;
    // Key actions carry only the instance, key symbol, key text, time and render scale, without
    // pixel scale or background.
    inArgs.addPointer(kOfxPropEffectInstance, {_instance.effect().handle()})
        .addInt(kOfxPropKeySym, {symbol})
        .addString(kOfxPropKeyString, {text})
        .addDouble(kOfxPropTime, {_viewer.time})
        .addDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    return send(action, &inArgs);
}

ViewerOverlay::Result ViewerOverlay::keyDown(int symbol, const std::string& text) {
    return key(kOfxInteractActionKeyDown, symbol, text);
}

ViewerOverlay::Result ViewerOverlay::keyUp(int symbol, const std::string& text) {
    return key(kOfxInteractActionKeyUp, symbol, text);
}

ViewerOverlay::Result ViewerOverlay::keyRepeat(int symbol, const std::string& text) {
    return key(kOfxInteractActionKeyRepeat, symbol, text);
}

}  // namespace ofxhost
