/*
 * Implements the six draw suite functions behind one static function table. Each function
 * validates its arguments, resolves the handle to a DrawContext, and requires that context to be
 * active. It then appends a DrawCall carrying the arguments and returns kOfxStatOK. Nothing is
 * drawn here; the recording is replayed later.
 */
#include "overlay/DrawSuite.h"

#include "library/SuiteGuard.h"
#include "overlay/DrawContext.h"

namespace ofxhost {

namespace {

// Adds the active check to withLive. A live context outside its Draw action gives kOfxStatFailed,
// and a dead handle gives kOfxStatErrBadHandle. It uses withLive, not withState, so the state lock
// is not taken.
template <typename Use>
OfxStatus withContext(OfxDrawContextHandle handle, Use&& use) {
    return withLive<DrawContext>(handle, [&](DrawContext& context) {
        return context.active() ? use(context) : kOfxStatFailed;
    });
}

// Point counts each primitive accepts. Lines takes pairs, so 4 points draw two segments and 3
// fail. Rectangle and ellipse take two opposite corners, and polygon needs at least 3. A negative
// count or an unknown primitive fails.
bool validPointCount(OfxDrawPrimitive primitive, int count) {
    switch (primitive) {
        case kOfxDrawPrimitiveLines:
            return count >= 2 && count % 2 == 0;
        case kOfxDrawPrimitiveLineStrip:
        case kOfxDrawPrimitiveLineLoop:
            return count >= 2;
        case kOfxDrawPrimitiveRectangle:
        case kOfxDrawPrimitiveEllipse:
            return count == 2;
        case kOfxDrawPrimitivePolygon:
            return count >= 3;
    }
    return false;
}

OfxStatus getColour(OfxDrawContextHandle handle, OfxStandardColour role, OfxRGBAColourF* colour) {
    // Checked before the handle lookup, so a null output pointer reports kOfxStatErrValue even
    // with a bad handle.
    if (colour == nullptr) {
        return kOfxStatErrValue;
    }
    return withContext(handle, [&](DrawContext& context) {
        // The role's colour is written to the caller first; the recorded call keeps that same
        // colour.
        if (!DrawContext::standardColour(role, *colour)) {
            return kOfxStatErrValue;
        }
        DrawCall call{DrawCall::Kind::GetColour};
        call.standardColour = role;
        call.colour = *colour;
        context.record(std::move(call));
        return kOfxStatOK;
    });
}

OfxStatus setColour(OfxDrawContextHandle handle, const OfxRGBAColourF* colour) {
    if (colour == nullptr) {
        return kOfxStatErrValue;
    }
    return withContext(handle, [&](DrawContext& context) {
        DrawCall call{DrawCall::Kind::SetColour};
        call.colour = *colour;
        context.record(std::move(call));
        return kOfxStatOK;
    });
}

OfxStatus setLineWidth(OfxDrawContextHandle handle, float width) {
    return withContext(handle, [&](DrawContext& context) {
        // Written as a negated >= so that NaN is refused along with negatives; a width of 0 is
        // allowed.
        if (!(width >= 0.0f)) {
            return kOfxStatErrValue;
        }
        DrawCall call{DrawCall::Kind::SetLineWidth};
        call.lineWidth = width;
        context.record(std::move(call));
        return kOfxStatOK;
    });
}

OfxStatus setLineStipple(OfxDrawContextHandle handle, OfxDrawLineStipplePattern pattern) {
    return withContext(handle, [&](DrawContext& context) {
        // The range check treats the patterns as consecutive values from Solid to DotDash.
        if (pattern < kOfxDrawLineStipplePatternSolid ||
            pattern > kOfxDrawLineStipplePatternDotDash) {
            return kOfxStatErrValue;
        }
        DrawCall call{DrawCall::Kind::SetLineStipple};
        call.stipple = pattern;
        context.record(std::move(call));
        return kOfxStatOK;
    });
}

OfxStatus draw(OfxDrawContextHandle handle, OfxDrawPrimitive primitive, const OfxPointD* points,
               int count) {
    return withContext(handle, [&](DrawContext& context) {
        // The count is validated before the copy, so assign reads exactly count points, none past
        // them.
        if (points == nullptr || !validPointCount(primitive, count)) {
            return kOfxStatErrValue;
        }
        DrawCall call{DrawCall::Kind::Draw};
        call.primitive = primitive;
        call.points.assign(points, points + count);
        context.record(std::move(call));
        return kOfxStatOK;
    });
}

OfxStatus drawText(OfxDrawContextHandle handle, const char* text, const OfxPointD* pos,
                   int alignment) {
    // The text is copied into a std::string, so the plug-in's buffer need not outlive the call.
    if (text == nullptr || pos == nullptr) {
        return kOfxStatErrValue;
    }
    return withContext(handle, [&](DrawContext& context) {
        DrawCall call{DrawCall::Kind::DrawText};
        call.text = text;
        call.points.push_back(*pos);
        call.alignment = alignment;
        context.record(std::move(call));
        return kOfxStatOK;
    });
}

// Aggregate initialisation is positional, so the order must match the members of OfxDrawSuiteV1.
const OfxDrawSuiteV1 kSuite = {getColour, setColour, setLineWidth, setLineStipple, draw, drawText};

}  // namespace

// Every call returns the same static table, which lives for the whole program.
const OfxDrawSuiteV1* drawSuite() {
    return &kSuite;
}

}  // namespace ofxhost
