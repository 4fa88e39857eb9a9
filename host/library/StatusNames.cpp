/*
 * Maps each standard OFX status constant, including the image-effect and GPU render statuses, to
 * its constant name, which error messages such as a failed overlay create print.
 */
#include "library/StatusNames.h"

#include "ofx/api/ofx_gpu_render.h"
#include "ofx/api/ofx_image_effect.h"

namespace ofxhost {

std::string statusName(OfxStatus status) {
    switch (status) {
        case kOfxStatOK:
            return "kOfxStatOK";
        case kOfxStatFailed:
            return "kOfxStatFailed";
        case kOfxStatErrFatal:
            return "kOfxStatErrFatal";
        case kOfxStatErrUnknown:
            return "kOfxStatErrUnknown";
        case kOfxStatErrMissingHostFeature:
            return "kOfxStatErrMissingHostFeature";
        case kOfxStatErrUnsupported:
            return "kOfxStatErrUnsupported";
        case kOfxStatErrExists:
            return "kOfxStatErrExists";
        case kOfxStatErrFormat:
            return "kOfxStatErrFormat";
        case kOfxStatErrMemory:
            return "kOfxStatErrMemory";
        case kOfxStatErrBadHandle:
            return "kOfxStatErrBadHandle";
        case kOfxStatErrBadIndex:
            return "kOfxStatErrBadIndex";
        case kOfxStatErrValue:
            return "kOfxStatErrValue";
        case kOfxStatReplyYes:
            return "kOfxStatReplyYes";
        case kOfxStatReplyNo:
            return "kOfxStatReplyNo";
        case kOfxStatReplyDefault:
            return "kOfxStatReplyDefault";
        case kOfxStatUnlicensed:
            return "kOfxStatUnlicensed";
        case kOfxStatErrImageFormat:
            return "kOfxStatErrImageFormat";
        case kOfxStatGPUOutOfMemory:
            return "kOfxStatGPUOutOfMemory";
        case kOfxStatGPURenderFailed:
            return "kOfxStatGPURenderFailed";
        default:
            // Any value not listed keeps its number in the text, so 42 becomes "unknown status 42"
            // rather than an empty or misleading name.
            return "unknown status " + std::to_string(status);
    }
}

}  // namespace ofxhost
