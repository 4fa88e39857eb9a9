/*
 * Implements the per-Draw recording context. Each context registers itself among the live handles
 * when constructed, so fromHandle turns a plug-in's handle back into the object, and the handle is
 * the object's own address. It also supplies the host's fixed colours for the standard overlay
 * roles.
 */
#include "overlay/DrawContext.h"

namespace ofxhost {

DrawContext::DrawContext() = default;

// Null for a handle naming no live context, which withLive reports as kOfxStatErrBadHandle.
DrawContext* DrawContext::fromHandle(OfxDrawContextHandle handle) {
    return LiveHandles<DrawContext>::find(handle);
}

OfxDrawContextHandle DrawContext::handle() const {
    // The const_cast only forms the opaque handle; changes go through fromHandle.
    return reinterpret_cast<OfxDrawContextHandle>(const_cast<DrawContext*>(this));
}

// Any role outside the seven listed falls through to false, which getColour turns into
// kOfxStatErrValue.
bool DrawContext::standardColour(OfxStandardColour role, OfxRGBAColourF& colour) {
    switch (role) {
        case kOfxStandardColourOverlayBackground:
            colour = {0.0f, 0.0f, 0.0f, 1.0f};
            return true;
        case kOfxStandardColourOverlayActive:
            colour = {1.0f, 1.0f, 0.0f, 1.0f};
            return true;
        case kOfxStandardColourOverlaySelected:
            colour = {1.0f, 0.5f, 0.0f, 1.0f};
            return true;
        case kOfxStandardColourOverlayDeselected:
            colour = {0.8f, 0.8f, 0.8f, 1.0f};
            return true;
        case kOfxStandardColourOverlayMarqueeFG:
            colour = {1.0f, 1.0f, 1.0f, 1.0f};
            return true;
        case kOfxStandardColourOverlayMarqueeBG:
            colour = {0.0f, 0.0f, 0.0f, 0.5f};
            return true;
        case kOfxStandardColourOverlayText:
            colour = {1.0f, 1.0f, 1.0f, 1.0f};
            return true;
    }
    return false;
}

}  // namespace ofxhost
