// A small image-effect plug-in for testing the host: it describes itself
// through every suite the host offers, renders a pattern made of its source,
// can be told to fail any action or to misbehave, and reports what it saw.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "FakeDeviceCopy.h"
#include "FakePluginControl.h"
#include "ofx/api/ofx_api.h"

namespace {

// Settings the tests change through fakePluginControl, and counters and first-failure text they
// read through fakePluginReport; both are shared by every action for as long as the binary stays
// loaded.
FakePluginControl g_control;
FakePluginReport g_report;

// Stored by setHost and used by load to fetch suites, so the host has to call setHost before
// kOfxActionLoad; every suite pointer stays null until load.
OfxHost* g_host = nullptr;
const OfxPropertySuiteV1* g_properties = nullptr;
const OfxImageEffectSuiteV1* g_effects = nullptr;
const OfxParameterSuiteV1* g_params = nullptr;
const OfxParametricParameterSuiteV1* g_parametric = nullptr;
const OfxMessageSuiteV1* g_messages = nullptr;

// Restores the starting values; curveStatus starts at OK so defineCurve can keep the status of the
// first control point that fails.
void resetState() {
    g_control = FakePluginControl{1, kOfxStatOK, "", kOfxStatOK, "", "", 0, 0};
    g_report = FakePluginReport{};
    g_report.curveStatus = kOfxStatOK;
}

// Notes a call that a complete host must accept.
void expectOk(OfxStatus status, const char* what) {
    if (status != kOfxStatOK) {
        // Every failure is counted, but only the first is described, as the label followed by the
        // numeric status and truncated to fit firstFailure.
        if (g_report.unexpectedFailures++ == 0) {
            std::snprintf(g_report.firstFailure, sizeof(g_report.firstFailure), "%s: %d", what,
                          status);
        }
    }
}

void expectTrue(bool condition, const char* what) {
    // A false check is counted exactly like a failed call.
    expectOk(condition ? kOfxStatOK : kOfxStatFailed, what);
}

// The property name doubles as the failure label, so the report names the property that was
// refused.
void setString(OfxPropertySetHandle set, const char* name, const char* value, int index = 0) {
    expectOk(g_properties->propSetString(set, name, index, value), name);
}

void setInt(OfxPropertySetHandle set, const char* name, int value, int index = 0) {
    expectOk(g_properties->propSetInt(set, name, index, value), name);
}

void setDouble(OfxPropertySetHandle set, const char* name, double value, int index = 0) {
    expectOk(g_properties->propSetDouble(set, name, index, value), name);
}

// Handed to the host as the overlay interact: it counts describe calls and gives the default reply
// to every other action.
OfxStatus overlayEntry(const char* action, const void*, OfxPropertySetHandle,
                       OfxPropertySetHandle) {
    if (std::strcmp(action, kOfxActionDescribeInteract) == 0) {
        ++g_report.overlayDescribes;
        return kOfxStatOK;
    }
    return kOfxStatReplyDefault;
}

OfxStatus load() {
    const auto fetch = [](const char* name, int version) {
        return g_host->fetchSuite(g_host->host, name, version);
    };
    g_properties = static_cast<const OfxPropertySuiteV1*>(fetch(kOfxPropertySuite, 1));
    g_effects = static_cast<const OfxImageEffectSuiteV1*>(fetch(kOfxImageEffectSuite, 1));
    g_params = static_cast<const OfxParameterSuiteV1*>(fetch(kOfxParameterSuite, 1));
    g_parametric =
        static_cast<const OfxParametricParameterSuiteV1*>(fetch(kOfxParametricParameterSuite, 1));
    // The parametric, draw and version-2 message suites are optional: whether they were offered is
    // only reported.
    g_report.parametricSuiteFetched = g_parametric != nullptr;
    g_report.drawSuiteFetched = fetch(kOfxDrawSuite, 1) != nullptr;
    g_report.messageSuiteV2Fetched = fetch(kOfxMessageSuite, 2) != nullptr;
    g_messages = static_cast<const OfxMessageSuiteV1*>(fetch(kOfxMessageSuite, 1));
    // Load fails with kOfxStatErrMissingHostFeature unless the property, image effect, parameter,
    // memory, multithread and version-1 message suites are all offered.
    const bool required = g_properties && g_effects && g_params && fetch(kOfxMemorySuite, 1) &&
                          fetch(kOfxMultiThreadSuite, 1) && g_messages;
    return required ? kOfxStatOK : kOfxStatErrMissingHostFeature;
}

OfxStatus describe(OfxImageEffectHandle effect) {
    OfxPropertySetHandle props = nullptr;
    expectOk(g_effects->getPropertySet(effect, &props), "getPropertySet");
    setString(props, kOfxPropLabel, "Fake Effect");
    setString(props, kOfxImageEffectPluginPropGrouping, "Test");
    setString(props, kOfxPropPluginDescription, "A fake effect for host tests");
    // Indices 0 and 1 fill two values of one multi-valued property.
    setString(props, kOfxImageEffectPropSupportedContexts, kOfxImageEffectContextFilter, 0);
    setString(props, kOfxImageEffectPropSupportedContexts, kOfxImageEffectContextGeneral, 1);
    setString(props, kOfxImageEffectPropSupportedPixelDepths, kOfxBitDepthFloat, 0);
    setString(props, kOfxImageEffectPropSupportedPixelDepths, kOfxBitDepthByte, 1);
    setInt(props, kOfxImageEffectPropSupportsTiles, 0);
    setInt(props, kOfxImageEffectPluginPropHostFrameThreading, 0);
    setString(props, kOfxImageEffectPropCudaRenderSupported, "true");
    setString(props, kOfxImageEffectPropCudaStreamSupported, "true");
    setString(props, kOfxImageEffectPropNoSpatialAwareness, "false");
    // The V1 overlay must be accepted; the V2 status below is only recorded.
    expectOk(g_properties->propSetPointer(props, kOfxImageEffectPluginPropOverlayInteractV1, 0,
                                          reinterpret_cast<void*>(&overlayEntry)),
             "overlay V1");
    // A host may not know the OFX 1.5 overlay property; that is not an error.
    g_report.overlayV2Status =
        g_properties->propSetPointer(props, kOfxImageEffectPluginPropOverlayInteractV2, 0,
                                     reinterpret_cast<void*>(&overlayEntry));
    // Describe always succeeds, and any refused property shows up in the report instead.
    return kOfxStatOK;
}

// Returns whatever property handle the host gave back; a failed define is counted under the
// parameter's name.
OfxPropertySetHandle defineParam(OfxParamSetHandle set, const char* type, const char* name) {
    OfxPropertySetHandle props = nullptr;
    expectOk(g_params->paramDefine(set, type, name, &props), name);
    return props;
}

void defineCurve(OfxParamSetHandle set) {
    // Without the parametric suite no curve parameter is defined at all.
    if (g_parametric == nullptr) {
        return;
    }
    OfxPropertySetHandle props = defineParam(set, kOfxParamTypeParametric, "curve");
    setInt(props, kOfxParamPropParametricDimension, 1);
    setDouble(props, kOfxParamPropParametricRange, 0.0, 0);
    setDouble(props, kOfxParamPropParametricRange, 1.0, 1);
    OfxParamHandle curve = nullptr;
    expectOk(g_params->paramGetHandle(set, "curve", &curve, nullptr), "curve handle");
    // Adds the points (0,0), (0.5,0.25) and (1,1), each value the square of its key, to curve 0 at
    // time 0; failures go to curveStatus rather than unexpectedFailures, so a host may refuse them
    // without failing other checks.
    for (double key : {0.0, 0.5, 1.0}) {
        const OfxStatus status =
            g_parametric->parametricParamAddControlPoint(curve, 0, 0.0, key, key * key, false);
        if (status != kOfxStatOK && g_report.curveStatus == kOfxStatOK) {
            g_report.curveStatus = status;
        }
    }
}

OfxStatus describeInContext(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs) {
    char* context = nullptr;
    expectOk(g_properties->propGetString(inArgs, kOfxImageEffectPropContext, 0, &context),
             "context");
    OfxPropertySetHandle clip = nullptr;
    // Source is defined only in the filter context, so in the general context the effect has just
    // Output; render relies on this.
    if (context != nullptr && std::strcmp(context, kOfxImageEffectContextFilter) == 0) {
        expectOk(g_effects->clipDefine(effect, kOfxImageEffectSimpleSourceClipName, &clip),
                 "Source");
        setString(clip, kOfxImageEffectPropSupportedComponents, kOfxImageComponentRGBA);
    }
    expectOk(g_effects->clipDefine(effect, kOfxImageEffectOutputClipName, &clip), "Output");
    setString(clip, kOfxImageEffectPropSupportedComponents, kOfxImageComponentRGBA);

    OfxParamSetHandle set = nullptr;
    expectOk(g_effects->getParamSet(effect, &set), "getParamSet");
    // The page lists gain and centre as its children; gain is then placed in the closed group grp.
    OfxPropertySetHandle page = defineParam(set, kOfxParamTypePage, "Controls");
    setString(page, kOfxParamPropPageChild, "gain", 0);
    setString(page, kOfxParamPropPageChild, "centre", 1);
    OfxPropertySetHandle group = defineParam(set, kOfxParamTypeGroup, "grp");
    setInt(group, kOfxParamPropGroupOpen, 0);

    // The default of 0.5 is what createInstance expects to read back from a new instance.
    OfxPropertySetHandle gain = defineParam(set, kOfxParamTypeDouble, "gain");
    setDouble(gain, kOfxParamPropDefault, 0.5);
    setDouble(gain, kOfxParamPropMin, 0.0);
    setDouble(gain, kOfxParamPropMax, 2.0);
    setDouble(gain, kOfxParamPropIncrement, 0.01);
    setString(gain, kOfxParamPropParent, "grp");
    setString(gain, kOfxParamPropHint, "How strong");
    OfxPropertySetHandle centre = defineParam(set, kOfxParamTypeDouble2D, "centre");
    setString(centre, kOfxParamPropDoubleType, kOfxParamDoubleTypeXYAbsolute);
    setString(centre, kOfxParamPropDefaultCoordinateSystem, kOfxParamCoordinatesNormalised);
    // Only the second component of the default is set, at index 1.
    setDouble(centre, kOfxParamPropDefault, 0.5, 1);
    OfxPropertySetHandle colour = defineParam(set, kOfxParamTypeRGB, "colour");
    setDouble(colour, kOfxParamPropDefault, 1.0, 0);
    OfxPropertySetHandle mode = defineParam(set, kOfxParamTypeChoice, "mode");
    setString(mode, kOfxParamPropChoiceOption, "first", 0);
    setString(mode, kOfxParamPropChoiceOption, "second", 1);
    // A default of 1 selects the option "second".
    setInt(mode, kOfxParamPropDefault, 1);
    OfxPropertySetHandle name = defineParam(set, kOfxParamTypeString, "name");
    setString(name, kOfxParamPropStringMode, kOfxParamStringIsFilePath);
    defineParam(set, kOfxParamTypeInteger3D, "cells");
    defineParam(set, kOfxParamTypeBoolean, "enabled");
    defineParam(set, kOfxParamTypePushButton, "press");
    defineCurve(set);

    OfxPropertySetHandle setProps = nullptr;
    // The page order names the page defined above by its name.
    expectOk(g_params->paramSetGetPropertySet(set, &setProps), "param set properties");
    setString(setProps, kOfxPluginPropParamPageOrder, "Controls");
    return kOfxStatOK;
}

// Reads gain from the new instance's own parameter set, so the report shows the default the host
// applied to the instance.
OfxStatus createInstance(OfxImageEffectHandle effect) {
    OfxImageClipHandle output = nullptr;
    expectOk(g_effects->clipGetHandle(effect, kOfxImageEffectOutputClipName, &output, nullptr),
             "Output handle");
    OfxParamSetHandle set = nullptr;
    expectOk(g_effects->getParamSet(effect, &set), "instance param set");
    OfxParamHandle gain = nullptr;
    expectOk(g_params->paramGetHandle(set, "gain", &gain, nullptr), "gain handle");
    expectOk(g_params->paramGetValue(gain, &g_report.gainAtCreation), "gain value");
    ++g_report.instancesCreated;
    return kOfxStatOK;
}

// ---- Rendering ----

std::string getString(OfxPropertySetHandle set, const char* name) {
    char* value = nullptr;
    expectOk(g_properties->propGetString(set, name, 0, &value), name);
    // A null string from the host reads as empty, which the checks in viewImage then reject or
    // compare.
    return value == nullptr ? std::string() : std::string(value);
}

double getDouble(OfxPropertySetHandle set, const char* name, int index = 0) {
    double value = 0.0;
    expectOk(g_properties->propGetDouble(set, name, index, &value), name);
    return value;
}

int getInt(OfxPropertySetHandle set, const char* name) {
    int value = 0;
    expectOk(g_properties->propGetInt(set, name, 0, &value), name);
    return value;
}

OfxRectI getRect(OfxPropertySetHandle set, const char* name) {
    int corners[4] = {0, 0, 0, 0};
    // The four values are read in OfxRectI order: x1, y1, x2, y2.
    expectOk(g_properties->propGetIntN(set, name, 4, corners), name);
    return {corners[0], corners[1], corners[2], corners[3]};
}

// One RGBA image as the plug-in addresses it: float or byte components.
struct ImageView {
    // Points at the host's pixels, or at copy once copyFromDevice has run; device then keeps the
    // original address.
    unsigned char* data = nullptr;
    OfxRectI bounds{0, 0, 0, 0};
    int rowBytes = 0;
    int componentBytes = 4;
    std::string depth;
    // A device image's bytes, copied to host memory.
    void* device = nullptr;
    std::vector<unsigned char> copy;

    // Rows are rowBytes apart and each pixel holds four components; for bounds starting at
    // (10,20), rowBytes 160 and float data, pixel (12,21) is 1*160 + 2*16 = 192 bytes in. The
    // signed offset keeps negative rowBytes working.
    unsigned char* at(int x, int y) const {
        return data + static_cast<std::ptrdiff_t>(y - bounds.y1) * rowBytes +
               static_cast<std::ptrdiff_t>(x - bounds.x1) * 4 * componentBytes;
    }
    bool contains(int x, int y) const {
        return x >= bounds.x1 && x < bounds.x2 && y >= bounds.y1 && y < bounds.y2;
    }
    // Byte components are scaled to 0..1, so 255 reads as 1.0.
    void read(int x, int y, float* rgba) const {
        const unsigned char* pixel = at(x, y);
        if (componentBytes == 4) {
            std::memcpy(rgba, pixel, 4 * sizeof(float));
            return;
        }
        for (int c = 0; c < 4; ++c) {
            rgba[c] = static_cast<float>(pixel[c]) / 255.0f;
        }
    }
    // Byte output is clamped to 0..1 and rounded, so 0.5 becomes lround(127.5) = 128 and -0.2
    // becomes 0.
    void write(int x, int y, const float* rgba) const {
        unsigned char* pixel = at(x, y);
        if (componentBytes == 4) {
            std::memcpy(pixel, rgba, 4 * sizeof(float));
            return;
        }
        for (int c = 0; c < 4; ++c) {
            const float clamped = std::min(std::max(rgba[c], 0.0f), 1.0f);
            pixel[c] = static_cast<unsigned char>(std::lround(clamped * 255.0f));
        }
    }
};

// Reads an image's properties, checking them against its clip and the
// render's arguments. False for a depth the plug-in cannot render.
bool viewImage(OfxPropertySetHandle image, OfxImageClipHandle clip, ImageView& view) {
    OfxPropertySetHandle clipProps = nullptr;
    expectOk(g_effects->clipGetPropertySet(clip, &clipProps), "clip properties");
    // Each mismatch with the clip or the render is counted as a separate failure, and the image is
    // still used.
    expectTrue(getString(image, kOfxPropType) == kOfxTypeImage, "image type");
    view.depth = getString(image, kOfxImageEffectPropPixelDepth);
    expectTrue(view.depth == getString(clipProps, kOfxImageEffectPropPixelDepth), "image depth");
    expectTrue(getString(image, kOfxImageEffectPropComponents) ==
                   getString(clipProps, kOfxImageEffectPropComponents),
               "image components");
    expectTrue(getDouble(image, kOfxImagePropPixelAspectRatio) ==
                   getDouble(clipProps, kOfxImagePropPixelAspectRatio),
               "image pixel aspect ratio");
    // Render scale must be 1 on both axes.
    expectTrue(getDouble(image, kOfxImageEffectPropRenderScale, 0) == 1.0 &&
                   getDouble(image, kOfxImageEffectPropRenderScale, 1) == 1.0,
               "image render scale");
    expectTrue(getString(image, kOfxImagePropField) == kOfxImageFieldNone, "image field");
    expectTrue(!getString(image, kOfxImagePropUniqueIdentifier).empty(), "image identifier");
    expectTrue(!getString(image, kOfxImageEffectPropPreMultiplication).empty(), "image premult");
    view.bounds = getRect(image, kOfxImagePropBounds);
    const OfxRectI region = getRect(image, kOfxImagePropRegionOfDefinition);
    // Bounds must lie inside the region of definition on all four sides.
    expectTrue(view.bounds.x1 >= region.x1 && view.bounds.y1 >= region.y1 &&
                   view.bounds.x2 <= region.x2 && view.bounds.y2 <= region.y2,
               "image bounds inside its region of definition");
    void* data = nullptr;
    expectOk(g_properties->propGetPointer(image, kOfxImagePropData, 0, &data), "image data");
    view.data = static_cast<unsigned char*>(data);
    view.rowBytes = getInt(image, kOfxImagePropRowBytes);
    // Any depth other than float or byte stops here, before componentBytes is set; the caller
    // refuses the render using view.depth.
    if (view.depth != kOfxBitDepthFloat && view.depth != kOfxBitDepthByte) {
        return false;
    }
    view.componentBytes = view.depth == kOfxBitDepthFloat ? 4 : 1;
    // A row must hold at least its packed pixels: 100 float pixels need 100*4*4 = 1600 bytes. The
    // absolute value accepts rows stored bottom-up with negative rowBytes.
    const int packed = (view.bounds.x2 - view.bounds.x1) * 4 * view.componentBytes;
    expectTrue(view.data != nullptr && std::abs(view.rowBytes) >= packed, "image row bytes");
    return true;
}

// Device images (positive row bytes) are worked on in host copies.
bool copyFromDevice(ImageView& view, void* stream) {
    // The copy keeps the image's rowBytes and bounds, so at(), read() and write() address it
    // unchanged.
    view.device = view.data;
    view.copy.resize(static_cast<std::size_t>(view.rowBytes) *
                     static_cast<std::size_t>(view.bounds.y2 - view.bounds.y1));
    view.data = view.copy.data();
    // Device copies need positive row bytes; anything else fails the render.
    return view.rowBytes > 0 &&
           fakeCopyFromDevice(view.copy.data(), view.device, view.copy.size(), stream);
}

// Posts an error message built from the format and its one string argument, then passes the status
// back to the caller.
OfxStatus refuse(OfxImageEffectHandle effect, OfxStatus status, const char* format,
                 const char* detail) {
    g_messages->message(effect, kOfxMessageError, "", format, detail);
    return status;
}

// Renders the window of the output from the source (may be null).
OfxStatus paint(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs,
                OfxPropertySetHandle outputImage, OfxImageClipHandle outputClip,
                OfxPropertySetHandle sourceImage, OfxImageClipHandle sourceClip) {
    const double time = getDouble(inArgs, kOfxPropTime);
    const OfxRectI window = getRect(inArgs, kOfxImageEffectPropRenderWindow);
    void* stream = nullptr;
    // The status is ignored: without a stream property, stream stays null and the copies use
    // CUDA's default stream.
    g_properties->propGetPointer(inArgs, kOfxImageEffectPropCudaStream, 0, &stream);
    g_report.cudaStreamGiven = stream != nullptr;
    ImageView output;
    ImageView source;
    // The output is checked first; an unusable source is refused only after the output passed.
    if (!viewImage(outputImage, outputClip, output)) {
        return refuse(effect, kOfxStatErrUnsupported, "Fake Effect cannot render %s images",
                      output.depth.c_str());
    }
    if (sourceImage != nullptr && !viewImage(sourceImage, sourceClip, source)) {
        return refuse(effect, kOfxStatErrUnsupported, "Fake Effect cannot read %s images",
                      source.depth.c_str());
    }
    g_report.outputRowBytes = output.rowBytes;
    // On a CUDA render both images are worked on in host copies, and any failed copy ends the
    // render with kOfxStatGPURenderFailed.
    if (g_report.cudaEnabled && (!copyFromDevice(output, stream) ||
                                 (sourceImage != nullptr && !copyFromDevice(source, stream)))) {
        return refuse(effect, kOfxStatGPURenderFailed, "Fake Effect %s",
                      "cannot copy device images");
    }
    OfxParamSetHandle params = nullptr;
    OfxParamHandle gainParam = nullptr;
    double gain = 0.0;
    expectOk(g_effects->getParamSet(effect, &params), "render param set");
    expectOk(g_params->paramGetHandle(params, "gain", &gainParam, nullptr), "render gain");
    // Gain is read at the render's time, so an animated gain takes its value at that frame.
    expectOk(g_params->paramGetValueAtTime(gainParam, time, &gain), "render gain value");

    // Only the part of the window inside the output's bounds is painted: window (0,0,100,50) with
    // bounds (10,0,90,60) paints x 10..89 and y 0..49.
    const int y1 = std::max(window.y1, output.bounds.y1);
    const int y2 = std::min(window.y2, output.bounds.y2);
    const int x1 = std::max(window.x1, output.bounds.x1);
    const int x2 = std::min(window.x2, output.bounds.x2);
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            float in[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            // Pixels with no source, or outside its bounds, start as transparent black.
            if (sourceImage != nullptr && source.contains(x, y)) {
                source.read(x, y, in);
            }
            float out[4];
            fakeRenderPixel(in, x, y, time, gain, out);
            output.write(x, y, out);
        }
        // When told to, writes one byte at column bounds.x2, the first position past the row's
        // last pixel.
        if (g_control.writePastRows) {
            *output.at(output.bounds.x2, y) = 0x5a;
        }
    }
    // The painted host copy is written back to the device before the render reports success.
    if (g_report.cudaEnabled &&
        !fakeCopyToDevice(output.device, output.copy.data(), output.copy.size(), stream)) {
        return refuse(effect, kOfxStatGPURenderFailed, "Fake Effect %s",
                      "cannot copy the output to the device");
    }
    return kOfxStatOK;
}

OfxStatus render(OfxImageEffectHandle effect, OfxPropertySetHandle inArgs) {
    ++g_report.renders;
    g_report.renderTime = getDouble(inArgs, kOfxPropTime);
    g_report.renderWindow = getRect(inArgs, kOfxImageEffectPropRenderWindow);
    g_report.cudaEnabled = getInt(inArgs, kOfxImageEffectPropCudaEnabled);
    OfxImageClipHandle outputClip = nullptr;
    OfxImageClipHandle sourceClip = nullptr;
    expectOk(g_effects->clipGetHandle(effect, kOfxImageEffectOutputClipName, &outputClip, nullptr),
             "render Output");
    // Finding no Source clip, as in the general context, is not counted as a failure.
    const bool hasSource = g_effects->clipGetHandle(effect, kOfxImageEffectSimpleSourceClipName,
                                                    &sourceClip, nullptr) == kOfxStatOK;
    OfxPropertySetHandle output = nullptr;
    OfxPropertySetHandle source = nullptr;
    // Without an output image nothing can be painted, so the render fails before touching the
    // source.
    if (g_effects->clipGetImage(outputClip, g_report.renderTime, nullptr, &output) != kOfxStatOK) {
        return kOfxStatFailed;
    }
    // No source image reads as transparent black.
    if (hasSource &&
        g_effects->clipGetImage(sourceClip, g_report.renderTime, nullptr, &source) != kOfxStatOK) {
        source = nullptr;
    }
    const OfxStatus status = paint(effect, inArgs, output, outputClip, source, sourceClip);
    // The output is released even when paint failed; the source is released unless leakSourceImage
    // asks for it to be kept.
    expectOk(g_effects->clipReleaseImage(output), "release Output");
    if (source != nullptr && !g_control.leakSourceImage) {
        expectOk(g_effects->clipReleaseImage(source), "release Source");
    }
    return status;
}

OfxStatus clipPreferences(OfxPropertySetHandle outArgs) {
    // With no preferred depth, the host's own clip preferences stand.
    if (g_control.preferredDepth[0] == '\0') {
        return kOfxStatReplyDefault;
    }
    for (const char* clip : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
        // The general context has no Source, so its property may be missing.
        const std::string name = std::string("OfxImageClipPropDepth_") + clip;
        g_properties->propSetString(outArgs, name.c_str(), 0, g_control.preferredDepth);
    }
    return kOfxStatOK;
}

// Answers identity only when a clip name is configured, and names that clip as the result.
OfxStatus isIdentity(OfxPropertySetHandle outArgs) {
    if (g_control.identityClip[0] == '\0') {
        return kOfxStatReplyDefault;
    }
    setString(outArgs, kOfxPropName, g_control.identityClip);
    return kOfxStatOK;
}

OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                    OfxPropertySetHandle outArgs) {
    // Checked before any dispatch, so even load or describe can be made to fail with the
    // configured status.
    if (std::strcmp(action, g_control.failingAction) == 0) {
        return g_control.failingStatus;
    }
    // The same handle serves every action; only the image effect actions use it as an effect.
    auto* effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
    if (std::strcmp(action, kOfxActionLoad) == 0) {
        return load();
    }
    if (std::strcmp(action, kOfxActionDescribe) == 0) {
        return describe(effect);
    }
    if (std::strcmp(action, kOfxImageEffectActionDescribeInContext) == 0) {
        return describeInContext(effect, inArgs);
    }
    if (std::strcmp(action, kOfxActionCreateInstance) == 0) {
        return createInstance(effect);
    }
    if (std::strcmp(action, kOfxActionDestroyInstance) == 0) {
        ++g_report.instancesDestroyed;
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxActionUnload) == 0) {
        ++g_report.unloads;
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxImageEffectActionGetClipPreferences) == 0) {
        return clipPreferences(outArgs);
    }
    if (std::strcmp(action, kOfxImageEffectActionIsIdentity) == 0) {
        return isIdentity(outArgs);
    }
    if (std::strcmp(action, kOfxImageEffectActionBeginSequenceRender) == 0) {
        ++g_report.sequenceBegins;
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxImageEffectActionEndSequenceRender) == 0) {
        ++g_report.sequenceEnds;
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxImageEffectActionRender) == 0) {
        return render(effect, inArgs);
    }
    // Every action not handled above gets the default reply.
    return kOfxStatReplyDefault;
}

void setHost(OfxHost* host) {
    g_host = host;
}

// Registered as plug-in "org.test.fake", version 2.3, with setHost and mainEntry as its entry
// points.
OfxPlugin g_plugin = {kOfxImageEffectPluginApi,
                      kOfxImageEffectPluginApiVersion,
                      "org.test.fake",
                      2,
                      3,
                      setHost,
                      mainEntry};

// Configured before the host first looks at the binary.
struct Startup {
    // The static object runs resetState when the binary is loaded, so the defaults are in place
    // before the host asks how many plug-ins there are.
    Startup() { resetState(); }
} g_startup;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int OfxGetNumberOfPlugins() {
    // The host sees however many plug-ins the tests configured.
    return g_control.pluginCount;
}

__attribute__((visibility("default"))) OfxPlugin* OfxGetPlugin(int nth) {
    // Only index 0 yields a plug-in, whatever count was reported.
    return nth == 0 ? &g_plugin : nullptr;
}

__attribute__((visibility("default"))) OfxStatus OfxSetHost(const OfxHost*) {
    // Returns the configured status, so a test can make the host's OfxSetHost call fail.
    return g_control.setHostStatus;
}

__attribute__((visibility("default"))) FakePluginControl* fakePluginControl() {
    // Tests change the settings through this pointer before the host acts on the plug-in.
    return &g_control;
}

__attribute__((visibility("default"))) const FakePluginReport* fakePluginReport() {
    return &g_report;
}

__attribute__((visibility("default"))) void fakePluginReset() {
    // Tests call this between cases so settings and counters do not carry over.
    resetState();
}
}
