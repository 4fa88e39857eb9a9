/*
 * Drives one plug-in instance through its life. The constructor sends CreateInstance and then
 * installs a value observer on the parameters; the destructor removes the observer before sending
 * DestroyInstance. Each user edit goes through reportChange, which sends the BeginInstanceChanged,
 * InstanceChanged and EndInstanceChanged actions. While it runs, _changeThread holds the reporting
 * thread, so values the plug-in sets on that thread come back through pluginChanged as nested
 * edits at the same time. The recursive change mutex serialises reports across threads but lets
 * nested ones re-enter, and the outer thread and time are restored on exit, on exceptions too.
 */
#include "library/EffectInstance.h"

#include <utility>

#include "library/ContextNames.h"
#include "library/EffectProperties.h"
#include "library/HostError.h"
#include "library/ParamValueText.h"
#include "library/StatusNames.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/api/ofx_param.h"

namespace ofxhost {

namespace {

// Plug-in edits that keep causing further edits are cut off here.
constexpr int kMaxNesting = 16;

// ReplyDefault counts as success for every action checked through here.
bool accepted(OfxStatus status) {
    return status == kOfxStatOK || status == kOfxStatReplyDefault;
}

}  // namespace

EffectInstance::EffectInstance(const PluginDescription& plugin, const ContextDescription& context,
                               const ProjectSize& project)
    : _plugin(plugin),
      _context(context.context),
      _effect(ImageEffect::instance(*context.descriptor, context.context, project)) {
    const OfxStatus status = send(kOfxActionCreateInstance, nullptr);
    if (!accepted(status)) {
        throw ActionError(std::string(kOfxActionCreateInstance) + " of " + _plugin.identifier +
                              " in the " + shortContextName(_context) +
                              " context failed: " + statusName(status),
                          status);
    }
    // Installed only after CreateInstance succeeds, so values set during creation are not
    // reported, and a failed creation leaves no observer behind.
    _effect->params().setValueObserver([this](Param& param) { pluginChanged(param); });
}

EffectInstance::~EffectInstance() {
    // Removed first so that values set during DestroyInstance do not call back into an instance
    // that is being torn down.
    _effect->params().setValueObserver(nullptr);
    send(kOfxActionDestroyInstance, nullptr);
}

Param& EffectInstance::param(const std::string& name) const {
    Param* found = _effect->params().find(name);
    if (found == nullptr) {
        throw HostError(_plugin.identifier + " has no parameter " + name);
    }
    return *found;
}

OfxStatus EffectInstance::send(const char* action, const PropertySet* inArgs,
                               PropertySet* outArgs) {
    // A null property set is passed to the plug-in as a null handle.
    return _plugin.plugin->mainEntry(action, _effect->handle(),
                                     inArgs != nullptr ? inArgs->handle() : nullptr,
                                     outArgs != nullptr ? outArgs->handle() : nullptr);
}

std::string EffectInstance::failure(const char* action, OfxStatus status) const {
    return std::string(action) + " of " + _plugin.identifier + " failed: " + statusName(status);
}

std::vector<std::string> EffectInstance::warnings() const {
    std::lock_guard<std::mutex> lock(_warningsMutex);
    return _warnings;
}

void EffectInstance::warn(std::string warning) {
    std::lock_guard<std::mutex> lock(_warningsMutex);
    _warnings.push_back(std::move(warning));
}

void EffectInstance::check(const char* action, OfxStatus status, bool userEdit) {
    if (accepted(status)) {
        return;
    }
    const std::string message = failure(action, status);
    // A user's edit fails with ActionError so the caller sees it; a failure in the plug-in's
    // nested edit cannot fail the outer change, so it is kept as a warning.
    if (userEdit) {
        throw ActionError(message, status);
    }
    warn(message);
}

void EffectInstance::reportChange(const Param& param, const char* reason, double time) {
    std::lock_guard<std::recursive_mutex> lock(_changeMutex);
    const std::thread::id outerThread = _changeThread.load();
    // The edit is a user's edit when this thread is not already reporting a change. A call that
    // comes from pluginChanged finds its own thread stored and counts as the plug-in's edit.
    const bool userEdit = outerThread != std::this_thread::get_id();
    const double outerTime = _changeTime;
    // Records this thread and time, so nested edits are attributed to the plug-in and reported at
    // the same time.
    _changeThread = std::this_thread::get_id();
    _changeTime = time;

    PropertySet reasonArgs;
    reasonArgs.addString(kOfxPropChangeReason, {reason});
    PropertySet changeArgs;
    changeArgs.addString(kOfxPropType, {kOfxTypeParameter})
        .addString(kOfxPropName, {param.name()})
        .addString(kOfxPropChangeReason, {reason})
        .addDouble(kOfxPropTime, {time})
        .addDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    try {
        check(kOfxActionBeginInstanceChanged, send(kOfxActionBeginInstanceChanged, &reasonArgs),
              userEdit);
        check(kOfxActionInstanceChanged, send(kOfxActionInstanceChanged, &changeArgs), userEdit);
        check(kOfxActionEndInstanceChanged, send(kOfxActionEndInstanceChanged, &reasonArgs),
              userEdit);
    } catch (...) {
        _changeThread = outerThread;
        _changeTime = outerTime;
        throw;
    }
    _changeThread = outerThread;
    _changeTime = outerTime;
    // Open edit blocks are checked only after a user's edit, once every nested report has ended.
    const int openEdits = _effect->params().openEdits();
    if (userEdit && openEdits != 0) {
        warn(_plugin.identifier + " left " + std::to_string(openEdits) +
             " edit block(s) open after the change of " + param.name());
    }
}

void EffectInstance::pluginChanged(Param& param) {
    // Only edits made while handling a change, on its thread, are reported
    // back; values set in other actions (creation, identity on another
    // thread) are taken as they are.
    if (_changeThread.load() != std::this_thread::get_id()) {
        return;
    }
    // Nesting is capped at 16 levels; a deeper report is dropped with a warning, which stops edits
    // that keep triggering one another.
    if (_nesting >= kMaxNesting) {
        warn("plug-in edits nest deeper than " + std::to_string(kMaxNesting) +
             " changes; the change of " + param.name() + " was not reported");
        return;
    }
    // _nesting is only touched on the thread that holds the change mutex, because _changeThread is
    // set to this thread only while that mutex is held.
    ++_nesting;
    // Reported at the outer change's time; the recursive mutex lets this thread enter reportChange
    // again.
    reportChange(param, kOfxChangePluginEdited, _changeTime);
    --_nesting;
}

// Marks this thread as the change thread the way reportChange does, but sends no change actions.
// As a result, values the interact sets are reported as plug-in edits, and their failures become
// warnings.
OfxStatus EffectInstance::interactAction(double time, const std::function<OfxStatus()>& action) {
    // As during a change: what the plug-in sets on this thread is its edit.
    std::lock_guard<std::recursive_mutex> lock(_changeMutex);
    const std::thread::id outerThread = _changeThread.load();
    const double outerTime = _changeTime;
    _changeThread = std::this_thread::get_id();
    _changeTime = time;
    try {
        const OfxStatus status = action();
        _changeThread = outerThread;
        _changeTime = outerTime;
        return status;
    } catch (...) {
        _changeThread = outerThread;
        _changeTime = outerTime;
        throw;
    }
}

void EffectInstance::setValue(const std::string& name, const std::string& text, double time) {
    Param& target = param(name);
    // The value is set before the change is reported, and it stays set if reporting throws.
    assignValueText(target, text);
    reportChange(target, kOfxChangeUserEdited, time);
}

void EffectInstance::press(const std::string& name, double time) {
    Param& target = param(name);
    if (!target.type().is(kOfxParamTypePushButton)) {
        throw HostError(name + " is not a push button");
    }
    reportChange(target, kOfxChangeUserEdited, time);
}

IdentityAnswer EffectInstance::isIdentity(double time) {
    const std::vector<double> extent =
        _effect->properties().getDoubles(kOfxImageEffectPropProjectExtent);
    // The project extent is cut to ints, so 1920.0 by 1080.0 gives the window {0, 0, 1920, 1080}.
    return isIdentity(time, {0, 0, static_cast<int>(extent[0]), static_cast<int>(extent[1])});
}

IdentityAnswer EffectInstance::isIdentity(double time, const OfxRectI& window) {
    PropertySet inArgs;
    inArgs.addDouble(kOfxPropTime, {time})
        .addString(kOfxImageEffectPropFieldToRender, {kOfxImageFieldNone})
        .addInt(kOfxImageEffectPropRenderWindow, {window.x1, window.y1, window.x2, window.y2})
        .addDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    PropertySet outArgs;
    // Seeded with an empty clip name and the requested time, so these are read back if the plug-in
    // answers OK without setting them.
    outArgs.addString(kOfxPropName, {""}).addDouble(kOfxPropTime, {time});

    const OfxStatus status = send(kOfxImageEffectActionIsIdentity, &inArgs, &outArgs);
    IdentityAnswer answer;
    answer.time = time;
    // OK means identity, taking the clip and time from the answers; ReplyDefault means not an
    // identity, with the requested time kept.
    if (status == kOfxStatOK) {
        answer.identity = true;
        answer.clip = outArgs.getString(kOfxPropName);
        answer.time = outArgs.getDouble(kOfxPropTime);
    } else if (status != kOfxStatReplyDefault) {
        throw ActionError(failure(kOfxImageEffectActionIsIdentity, status), status);
    }
    return answer;
}

}  // namespace ofxhost
