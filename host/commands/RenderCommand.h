#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "commands/InstanceCommands.h"
#include "image/ImageFile.h"
#include "image/RgbaImage.h"
#include "image/TestPattern.h"
#include "library/EffectProperties.h"
#include "library/HostSession.h"
#include "library/RenderFrames.h"
#include "ofx/api/ofx_core.h"

namespace ofxhost {

// What `ofxhost render` was asked for.
struct RenderRequest {
    // The bundle, the time of the first frame (and of the actions), the
    // user's actions and the host options.
    InstanceRequest instance;
    // Where the last frame goes: an .exr or .png file.
    std::string output;
    // The source picture: this image file, or else `pattern` at `size`.
    std::string input;
    // How the input is read and the output written.
    ImageFileOptions files;
    ProjectSize size{0, 0};
    Pattern pattern = Pattern::Checker;
    int frames = 1;
    // The pixels to render; none: all.
    std::optional<OfxRectI> window;
    // Shows each frame's progress on the error stream (for terminals).
    bool progress = false;
};

// "WxH" with sides from 1 to kMaxImageSide; throws HostError otherwise.
ProjectSize parseSize(const std::string& text);
// "X1,Y1,X2,Y2" in pixels; throws HostError for anything else.
OfxRectI parseRenderWindow(const std::string& text);

// The source picture a request names: its --input file, or its pattern at its
// --size. Throws HostError when it names neither, or a size out of range.
RgbaImage sourcePicture(const RenderRequest& request);

// Everything of a render but the files: loads the request's bundle into
// `session` (whose options are the host's) unless the session has a plug-in
// loaded already, describes it, creates one
// instance in the first context both sides support, in a project the size
// of `source`, applies the actions and renders the frames (renderFrames).
// With CUDA in the session's options, the device is set up first; without
// a usable one this throws HostError saying why. Instance and render
// warnings are added to `warnings`.
RenderResult renderEffect(HostSession& session, const RenderRequest& request,
                          const RgbaImage& source, std::vector<std::string>& warnings,
                          const std::function<void(int, int, double)>& progress = {});

// `ofxhost render`: reads or makes the source picture, renders, writes the
// last frame to the output file and prints one JSON line: {"status",
// "identity", "backend" ("cpu" or "cuda"), "width", "height", "frames" (done),
// "milliseconds" (per frame)}. A failed Render action prints the line too,
// then its status and the plug-in's reason on `err`, writes no file and
// returns 1. Other failures give "error: ..." and 1; success 0.
int runRender(const RenderRequest& request, std::ostream& out, std::ostream& err);

}  // namespace ofxhost
