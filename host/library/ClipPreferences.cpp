/*
 * Builds the out-arguments of the GetClipPreferences action from the current properties of every
 * connected clip, sends the action, and copies the answers back onto those clips. Each per-clip
 * entry is keyed by a prefix plus the clip name. The connected output clip also adds
 * premultiplication, field order, frame rate and continuous samples, and these are copied back
 * without checks. Components and depth go through a test of known values, and a refused value
 * becomes a warning. Both loops skip disconnected clips, so the second loop only reads keys that
 * the first loop added.
 */
#include "library/ClipPreferences.h"

#include "image/PixelFormat.h"
#include "library/HostError.h"
#include "ofx/api/ofx_image_effect.h"

namespace ofxhost {

namespace {

// Per-clip out-arguments are these prefixes followed by the clip name.
constexpr char kComponentsPrefix[] = "OfxImageClipPropComponents_";
constexpr char kDepthPrefix[] = "OfxImageClipPropDepth_";
constexpr char kAspectPrefix[] = "OfxImageClipPropPAR_";
// Colourspace entries are added only for non-output clips, start empty and may hold any number of
// values; nothing here reads them back.
constexpr char kColourspacesPrefix[] = "OfxImageClipPropPreferredColourspaces_";

// Output-clip preferences that the clip takes over as they are.
const char* const kOutputPreferences[] = {kOfxImageEffectPropPreMultiplication,
                                          kOfxImageClipPropFieldOrder, kOfxImageEffectPropFrameRate,
                                          kOfxImageClipPropContinuousSamples};

// The output clip is found only by its name matching the standard output clip name.
bool isOutput(const Clip& clip) {
    return clip.name() == kOfxImageEffectOutputClipName;
}

// Takes the preferred value of a string clip property when `known` accepts it.
void takeString(Clip& clip, const PropertySet& outArgs, const std::string& prefix,
                const char* property, bool (*known)(const std::string&), const std::string& plugin,
                std::vector<std::string>& warnings) {
    // Reads the key made of the prefix and the clip name; for a clip named "Source" and the depth
    // prefix that is "OfxImageClipPropDepth_Source". It was seeded with the clip's own value, so a
    // plug-in that leaves it alone gets that value applied again.
    const std::string wanted = outArgs.getString(prefix + clip.name());
    if (known(wanted)) {
        clip.properties().setString(property, wanted);
        return;
    }
    // The clip property is not touched, and the warning names the plug-in, the value it asked for
    // and the value the clip keeps.
    warnings.push_back(plugin + " asked for " + wanted + " images on " + clip.name() +
                       ", which this host does not hand out; the clip keeps " +
                       clip.properties().getString(property));
}

}  // namespace

void applyClipPreferences(EffectInstance& instance, std::vector<std::string>& warnings) {
    ImageEffect& effect = instance.effect();
    PropertySet outArgs;
    Clip* output = nullptr;
    // Seeds every answer with the clip's current value, so anything the plug-in leaves unset keeps
    // what the clip already has. Disconnected clips get no entries at all.
    for (const auto& clip : effect.clips()) {
        if (!clip->connected()) {
            continue;
        }
        const PropertySet& properties = clip->properties();
        outArgs
            .addString(kComponentsPrefix + clip->name(),
                       {properties.getString(kOfxImageEffectPropComponents)})
            .addString(kDepthPrefix + clip->name(),
                       {properties.getString(kOfxImageEffectPropPixelDepth)})
            .addDouble(kAspectPrefix + clip->name(),
                       {properties.getDouble(kOfxImagePropPixelAspectRatio)});
        if (isOutput(*clip)) {
            output = clip.get();
        } else {
            outArgs.addString(kColourspacesPrefix + clip->name(), {}, Property::kVariable);
        }
    }
    // Output-level entries exist only when a connected output clip was found; without one, the
    // plug-in sees none and nothing is copied back.
    if (output != nullptr) {
        const PropertySet& properties = output->properties();
        outArgs
            .addString(kOfxImageEffectPropPreMultiplication,
                       {properties.getString(kOfxImageEffectPropPreMultiplication)})
            .addString(kOfxImageClipPropFieldOrder,
                       {properties.getString(kOfxImageClipPropFieldOrder)})
            .addDouble(kOfxImageEffectPropFrameRate,
                       {properties.getDouble(kOfxImageEffectPropFrameRate)})
            .addInt(kOfxImageClipPropContinuousSamples,
                    {properties.getInt(kOfxImageClipPropContinuousSamples)});
    }
    // Frame varying starts at 0 and is not read back here.
    outArgs.addInt(kOfxImageEffectFrameVarying, {0});

    const OfxStatus status =
        instance.send(kOfxImageEffectActionGetClipPreferences, nullptr, &outArgs);
    // ReplyDefault means the plug-in accepts the seeded values, so every clip is left as it was;
    // any other status except OK throws.
    if (status == kOfxStatReplyDefault) {
        return;
    }
    if (status != kOfxStatOK) {
        throw ActionError(instance.failure(kOfxImageEffectActionGetClipPreferences, status),
                          status);
    }
    const std::string& plugin = instance.plugin().identifier;
    for (const auto& clip : effect.clips()) {
        if (!clip->connected()) {
            continue;
        }
        takeString(*clip, outArgs, kComponentsPrefix, kOfxImageEffectPropComponents,
                   PixelFormat::knownComponents, plugin, warnings);
        takeString(*clip, outArgs, kDepthPrefix, kOfxImageEffectPropPixelDepth,
                   PixelFormat::knownDepth, plugin, warnings);
        // A ratio of zero or below is ignored and the clip keeps its own.
        const double aspect = outArgs.getDouble(kAspectPrefix + clip->name());
        if (aspect > 0.0) {
            clip->properties().setDouble(kOfxImagePropPixelAspectRatio, aspect);
        }
    }
    if (output != nullptr) {
        for (const char* name : kOutputPreferences) {
            // Both finds succeed here: the out-arguments got these four entries above whenever
            // output is set, and the output clip's set carries the same names.
            output->properties().find(name)->copyValuesFrom(*outArgs.find(name));
        }
    }
}

}  // namespace ofxhost
