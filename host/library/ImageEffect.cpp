/*
 * Builds the three stages of an effect that the host hands a plug-in: a Describe descriptor, a
 * per-context descriptor copied from it, and an instance made from a context descriptor. Each
 * comes only from the factory functions, because the constructor needs a private Key. The host's
 * refused properties are marked on both kinds of descriptor and on every clip a descriptor
 * defines. An instance copies the descriptor's tiling, page order and syncing settings, then
 * clones each clip and the parameters. Clips are held in definition order and looked up by name.
 */
#include "library/ImageEffect.h"

#include "library/EffectProperties.h"
#include "library/Host.h"
#include "library/NormalisedDefaults.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/api/ofx_param.h"

namespace ofxhost {

namespace {

// The settings the host refuses, on a descriptor's or clip's properties.
void refuseSettings(PropertySet& properties, const HostOptions& options) {
    // Every entry in the host's refused list is marked on this set with the status paired with it.
    for (const auto& [name, status] : options.refusedProperties) {
        properties.refuseWrites(name, status);
    }
}

}  // namespace

// _params binds to _properties for an instance and to _paramSetProperties for a descriptor. Both
// sets are declared before _params, so the reference points at a set that is already constructed.
ImageEffect::ImageEffect(Key, Host& host, Kind kind)
    : _host(host),
      _kind(kind),
      _params(host, kind == Kind::Instance ? _properties : _paramSetProperties) {}

std::unique_ptr<ImageEffect> ImageEffect::describeDescriptor(Host& host,
                                                             const std::string& bundlePath) {
    auto effect = std::make_unique<ImageEffect>(Key(), host, Kind::Descriptor);
    defineEffectDescriptorProperties(effect->_properties, host.options(), bundlePath);
    refuseSettings(effect->_properties, host.options());
    defineParamSetProperties(effect->_paramSetProperties);
    return effect;
}

// Only the effect properties are copied from the Describe descriptor, and refusals are applied
// again. Clips and parameters are not copied, and the parameter-set properties start fresh.
std::unique_ptr<ImageEffect> ImageEffect::contextDescriptor(const ImageEffect& described) {
    auto effect = std::make_unique<ImageEffect>(Key(), described._host, Kind::Descriptor);
    effect->_properties.assign(described._properties);
    refuseSettings(effect->_properties, described._host.options());
    defineParamSetProperties(effect->_paramSetProperties);
    return effect;
}

std::unique_ptr<ImageEffect> ImageEffect::instance(const ImageEffect& contextDescriptor,
                                                   const std::string& context,
                                                   const ProjectSize& project) {
    const HostOptions& options = contextDescriptor._host.options();
    auto effect = std::make_unique<ImageEffect>(Key(), contextDescriptor._host, Kind::Instance);
    defineEffectInstanceProperties(effect->_properties, context, contextDescriptor.handle(),
                                   project);
    // A plug-in may narrow tiling on the descriptor; the instance starts from that.
    effect->_properties.setInt(
        kOfxImageEffectPropSupportsTiles,
        contextDescriptor._properties.getInt(kOfxImageEffectPropSupportsTiles));
    // An instance has no separate parameter-set property set, so the descriptor's page order and
    // syncing flag move onto the instance's own _properties.
    const PropertySet& described = contextDescriptor._paramSetProperties;
    effect->_properties.setStrings(kOfxPluginPropParamPageOrder,
                                   described.getStrings(kOfxPluginPropParamPageOrder));
    effect->_properties.setInt(kOfxPropParamSetNeedsSyncing,
                               described.getInt(kOfxPropParamSetNeedsSyncing));
    for (const auto& clip : contextDescriptor._clips) {
        // A clip counts as connected unless the plug-in marked it optional. For example, a clip
        // with optional 0 is connected and one with optional 1 is not.
        const bool connected = clip->properties().getInt(kOfxImageClipPropOptional) == 0;
        effect->_clips.push_back(std::make_unique<Clip>(*clip, connected, options.pixelDepth));
        // Every cloned clip starts with the project's region as its region of definition.
        effect->_clips.back()->setRegionOfDefinition(projectRegion(project));
    }
    // Parameters are instantiated after the clips. Normalised defaults are converted against the
    // project size only when the options ask for it.
    effect->_params.instantiate(contextDescriptor._params);
    if (options.convertNormalisedDefaults) {
        convertNormalisedDefaults(effect->_params, project);
    }
    return effect;
}

// A null handle, or one whose effect is gone, gives null rather than a dangling pointer.
ImageEffect* ImageEffect::fromHandle(OfxImageEffectHandle handle) {
    return LiveHandles<ImageEffect>::find(handle);
}

// The handle is the object's address; fromHandle turns it back only while the registration lists
// it.
OfxImageEffectHandle ImageEffect::handle() const {
    return reinterpret_cast<OfxImageEffectHandle>(const_cast<ImageEffect*>(this));
}

// A duplicate name reports kOfxStatErrExists before any refusal is checked. A refused name returns
// its configured status and adds nothing. Only on success is the clip pointer set.
OfxStatus ImageEffect::defineClip(const std::string& name, Clip*& clip) {
    if (findClip(name) != nullptr) {
        return kOfxStatErrExists;
    }
    const auto refused = _host.options().refusedClips.find(name);
    if (refused != _host.options().refusedClips.end()) {
        return refused->second;
    }
    _clips.push_back(std::make_unique<Clip>(name));
    clip = _clips.back().get();
    refuseSettings(clip->properties(), _host.options());
    return kOfxStatOK;
}

// Linear search in definition order; the first clip with the name wins.
Clip* ImageEffect::findClip(const std::string& name) const {
    for (const auto& clip : _clips) {
        if (clip->name() == name) {
            return clip.get();
        }
    }
    return nullptr;
}

}  // namespace ofxhost
