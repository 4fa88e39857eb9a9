#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_interact.h"
#include "ofx/support/InteractActions.h"
#include "ofx/support/OverlayInteract.h"

namespace OFX {

class ImageEffect;

// What an effect registers as its overlay interact: the interact's entry
// point, and a maker of its instances.
class EffectOverlayDescriptor {
  public:
    // `label` names the kind of interact; it goes into the interact
    // descriptor's "OfxPropLabel" so that a host or a tool can tell interacts
    // apart.
    explicit EffectOverlayDescriptor(std::string label) : _label(std::move(label)) {}
    virtual ~EffectOverlayDescriptor() = default;
    EffectOverlayDescriptor(const EffectOverlayDescriptor&) = delete;
    EffectOverlayDescriptor& operator=(const EffectOverlayDescriptor&) = delete;

    const std::string& getLabel() const { return _label; }

    // A new interact for the host's interact `handle`, drawn over `effect`
    // (null when the host named no live instance of this plug-in).
    virtual std::unique_ptr<OverlayInteract> createInstance(OfxInteractHandle handle,
                                                            ImageEffect* effect) = 0;
    // The entry point the host calls with the interact's actions.
    virtual OfxPluginEntryPoint* getMainEntry() const = 0;

  private:
    std::string _label;
};

// The entry point of the interacts of one descriptor class: one static
// descriptor of that class serves every action.
template <class Descriptor>
struct InteractMainEntry {
    static OfxStatus overlayInteractMainEntry(const char* action, const void* handle,
                                              OfxPropertySetHandle inArgs,
                                              OfxPropertySetHandle outArgs) {
        static Descriptor descriptor;
        return Private::dispatchInteractAction(descriptor, action, handle, inArgs, outArgs);
    }
};

// A descriptor whose interacts are `Instance` objects, made from the
// interact handle and the effect.
template <class Descriptor, class Instance>
class DefaultEffectOverlayDescriptor : public EffectOverlayDescriptor {
  public:
    using EffectOverlayDescriptor::EffectOverlayDescriptor;

    std::unique_ptr<OverlayInteract> createInstance(OfxInteractHandle handle,
                                                    ImageEffect* effect) override {
        return std::make_unique<Instance>(handle, effect);
    }
    OfxPluginEntryPoint* getMainEntry() const override {
        return &InteractMainEntry<Descriptor>::overlayInteractMainEntry;
    }
};

}  // namespace OFX
