#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "ofx/api/ofx_core.h"

namespace ofxhost {

// How the rows of an image lie in host memory: packed one after the other,
// each followed by padding, or top row first with a negative row stride
// (bottom-up buffers, as some hosts hand them over).
enum class RowLayout { Packed, Padded, Negative };

// Switches that make the host behave like the different real hosts a plug-in
// meets. The defaults give a complete, accepting OFX 1.5 host.
struct HostOptions {
    // fetchSuite returns NULL for these suites (name, version), as on hosts
    // without them; e.g. {"OfxDrawSuite", 1}.
    std::set<std::pair<std::string, int>> withheldSuites;
    // Anything but kOfxStatOK: the parametric suite refuses to define control
    // points (curve shapes) with this status, e.g. kOfxStatErrUnsupported.
    OfxStatus curveDefinitionStatus = kOfxStatOK;
    // false: the host shows no overlays ("OfxImageEffectPropSupportsOverlays"
    // is 0), as render farms and batch hosts do.
    bool overlays = true;
    // false: effect descriptors do not know the OFX 1.5 property
    // "OfxImageEffectPluginPropOverlayInteractV2", so setting it fails with
    // kOfxStatErrUnknown.
    bool overlayInteractV2 = true;
    // A plug-in setting one of these properties of an effect or clip
    // descriptor gets the status back instead, as from hosts that refuse a
    // setting; reading them still works.
    std::map<std::string, OfxStatus> refusedProperties;
    // clipDefine answers the status for clips of these names.
    std::map<std::string, OfxStatus> refusedClips;
    // paramDefine answers the status for parameters of these OFX types.
    std::map<std::string, OfxStatus> refusedParamTypes;

    // Images: the depth (a kOfxBitDepth* string) the host's footage has,
    // which clips keep unless the plug-in's clip preferences ask for another,
    // and how rows of host-memory images are laid out.
    std::string pixelDepth = kOfxBitDepthFloat;
    RowLayout rowLayout = RowLayout::Packed;
    // true: the host offers CUDA rendering (device images and a stream).
    bool cuda = false;
    // true: a Double2D default declared in normalised coordinates is
    // multiplied by the project extent when an instance is made.
    bool convertNormalisedDefaults = false;

    // Misbehaviour a plug-in must survive, as some hosts show it. Every
    // input image has these bounds (pixel coordinates) instead of the
    // picture's: the picture stays where its pixels are, transparent black
    // where it has none, and an empty rectangle gives an empty image.
    std::optional<OfxRectI> inputBounds;
    // The image property sets of these clips (by name) lack these properties.
    std::map<std::string, std::set<std::string>> withheldImageProperties;
    // Render windows are sent as asked for, even outside the picture or
    // empty, where the host would otherwise refuse to render.
    bool uncheckedRenderWindows = false;
    // Render actions are sent while an edit block of the instance's
    // parameters is open, as by a host that renders while a user drags.
    bool renderInEditBlock = false;
    // paramGetHandle answers kOfxStatErrUnknown for parameters of these
    // names, as a host that lost or never made them would.
    std::set<std::string> withheldParams;
};

}  // namespace ofxhost
