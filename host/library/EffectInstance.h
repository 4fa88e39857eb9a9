#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "library/HostSession.h"
#include "library/ImageEffect.h"
#include "library/Param.h"
#include "library/PropertySet.h"
#include "ofx/api/ofx_core.h"

namespace ofxhost {

// What a plug-in answered to IsIdentity.
struct IdentityAnswer {
    bool identity = false;
    // The clip to pass through, when it is an identity.
    std::string clip;
    double time = 0.0;
};

// One live instance of a described plug-in, driven the way a host application
// drives the instance a user works with: CreateInstance when made,
// DestroyInstance when gone, and every change of a parameter reported with
// BeginInstanceChanged, InstanceChanged and EndInstanceChanged. A value the
// plug-in sets while it handles such a change is reported back to it at once
// as its own edit (a nested InstanceChanged), as the standard describes.
//
// Threads: edits, identity requests and other actions may come from several
// threads at once. Edits are reported one at a time, as from a host's
// interface thread; only what the plug-in sets on the thread of the change
// being reported counts as its edit.
class EffectInstance {
  public:
    // Throws ActionError when the plug-in fails CreateInstance.
    EffectInstance(const PluginDescription& plugin, const ContextDescription& context,
                   const ProjectSize& project = ProjectSize());
    // Sends DestroyInstance.
    ~EffectInstance();
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    const PluginDescription& plugin() const { return _plugin; }
    ImageEffect& effect() { return *_effect; }
    const ImageEffect& effect() const { return *_effect; }

    // A user's edit: sets the parameter from its text form (see
    // ParamValueText.h) and reports the change at `time`.
    void setValue(const std::string& name, const std::string& text, double time);
    // A user's click on a push button.
    void press(const std::string& name, double time);
    // Asks whether the effect would leave its input unchanged at `time`, for
    // the whole project or for a render window (pixel coordinates).
    IdentityAnswer isIdentity(double time);
    IdentityAnswer isIdentity(double time, const OfxRectI& window);

    // Runs `action`, an action of an interact of this instance; values the
    // plug-in sets meanwhile are reported back to it as its own edits at
    // `time`, as a host does, and their failures kept as warnings.
    OfxStatus interactAction(double time, const std::function<OfxStatus()>& action);

    // Sends any action to the instance; the caller judges the status.
    OfxStatus send(const char* action, const PropertySet* inArgs, PropertySet* outArgs = nullptr);
    // "ACTION of PLUGIN failed: STATUS", for errors and warnings.
    std::string failure(const char* action, OfxStatus status) const;

    // What went wrong in nested actions, which cannot fail the user's edit.
    std::vector<std::string> warnings() const;

  private:
    Param& param(const std::string& name) const;
    // Sends the three actions of one change; a status other than OK or
    // ReplyDefault throws ActionError for a user's edit and is a warning for
    // the plug-in's own.
    void reportChange(const Param& param, const char* reason, double time);
    void pluginChanged(Param& param);
    void check(const char* action, OfxStatus status, bool userEdit);
    void warn(std::string warning);

    const PluginDescription& _plugin;
    std::string _context;
    std::unique_ptr<ImageEffect> _effect;
    // Held while a change is reported; recursive for the plug-in's nested edits.
    std::recursive_mutex _changeMutex;
    // The thread whose change is being reported (none outside a change), the
    // time reported, and how deep plug-in edits nest.
    std::atomic<std::thread::id> _changeThread{};
    double _changeTime = 0.0;
    int _nesting = 0;
    mutable std::mutex _warningsMutex;
    std::vector<std::string> _warnings;
};

}  // namespace ofxhost
