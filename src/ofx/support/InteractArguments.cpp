/*
 * Turns an action's in-argument property set into the DrawArgs, PenArgs and FocusArgs structs that
 * overlay interacts receive. Each reader catches the SuiteError a missing property raises and puts
 * a default in its place, so only the pen position can make a read fail.
 */
#include "ofx/support/InteractArguments.h"

#include <cmath>

#include "ofx/api/ofx_interact.h"
#include "ofx/support/SuiteError.h"

namespace OFX::Private {

namespace {

double readTime(const PropertySet& inArgs) {
    try {
        const double time = inArgs.getDouble(kOfxPropTime);
        // A time that reads as NaN or infinite is treated like a missing one and becomes 0.
        return std::isfinite(time) ? time : 0.0;
    } catch (const SuiteError&) {
        return 0.0;
    }
}

OfxPointD readPixelScale(const PropertySet& inArgs) {
    try {
        const OfxPointD scale{inArgs.getDouble(kOfxInteractPropPixelScale, 0),
                              inArgs.getDouble(kOfxInteractPropPixelScale, 1)};
        // Zero, negative and non-finite scales are rejected, and both axes must pass: (2, 0) falls
        // back to (1, 1) as a whole.
        const auto usable = [](double value) { return std::isfinite(value) && value > 0.0; };
        if (usable(scale.x) && usable(scale.y)) {
            return scale;
        }
    } catch (const SuiteError&) {
    }
    return {1.0, 1.0};
}

}  // namespace

DrawArgs readDrawArgs(const PropertySet& inArgs) {
    DrawArgs args;
    args.time = readTime(inArgs);
    args.pixelScale = readPixelScale(inArgs);
    try {
        args.context =
            static_cast<OfxDrawContextHandle>(inArgs.getPointer(kOfxInteractPropDrawContext));
    } catch (const SuiteError&) {
        args.context = nullptr;
    }
    return args;
}

bool readPenArgs(const PropertySet& inArgs, PenArgs& args) {
    args.time = readTime(inArgs);
    args.pixelScale = readPixelScale(inArgs);
    try {
        args.penPosition = {inArgs.getDouble(kOfxInteractPropPenPosition, 0),
                            inArgs.getDouble(kOfxInteractPropPenPosition, 1)};
    } catch (const SuiteError&) {
        return false;
    }
    // A position that reads but holds NaN or infinity also fails the read.
    return std::isfinite(args.penPosition.x) && std::isfinite(args.penPosition.y);
}

FocusArgs readFocusArgs(const PropertySet& inArgs) {
    FocusArgs args;
    args.time = readTime(inArgs);
    args.pixelScale = readPixelScale(inArgs);
    return args;
}

}  // namespace OFX::Private
