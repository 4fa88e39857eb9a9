/*
 * Parses the instance commands' arguments and runs `params` and `identity`. Both go through
 * runOnInstance, which hands runSessionCommand a step lambda: load, describe, build one
 * EffectInstance for the first plug-in in its first context, run the command's callback, keep the
 * instance's warnings, then unload. applyActions replays Set and Press actions in request order at
 * the request's time. parseSetAction and parseTime check command-line text before anything is
 * loaded, and throw HostError on bad input.
 */
#include "commands/InstanceCommands.h"

#include <exception>
#include <functional>

#include "commands/InstanceJson.h"
#include "commands/SessionCommand.h"
#include "library/EffectInstance.h"
#include "library/HostError.h"
#include "library/ParamValueText.h"

namespace ofxhost {

namespace {

// Runs `use` on a fresh instance of the bundle's first plug-in and prints
// the JSON it returns.
int runOnInstance(const InstanceRequest& request, std::ostream& out, std::ostream& err,
                  const std::function<nlohmann::json(EffectInstance&)>& use) {
    // The inner block destroys the instance before session.unload(), so no instance outlives the
    // loaded plug-in. Warnings are taken on both paths because the instance is gone once the block
    // ends; the catch copies them and rethrows, so the failure is still reported along with them.
    // Assignment replaces whatever the vector held before.
    const auto steps = [&](HostSession& session, std::vector<std::string>& warnings) {
        session.load(request.bundle);
        session.describe();
        const PluginDescription& plugin = session.plugins().front();
        nlohmann::json result;
        {
            EffectInstance instance(plugin, plugin.contexts.front());
            try {
                result = use(instance);
            } catch (const std::exception&) {
                warnings = instance.warnings();
                throw;
            }
            warnings = instance.warnings();
        }
        session.unload();
        return result;
    };
    return runSessionCommand(request.options, out, err, steps);
}

}  // namespace

// Every kind other than Set is treated as a Press, and each action uses the same request time.
void applyActions(EffectInstance& instance, const InstanceRequest& request) {
    for (const InstanceAction& action : request.actions) {
        if (action.kind == InstanceAction::Kind::Set) {
            instance.setValue(action.name, action.value, request.time);
        } else {
            instance.press(action.name, request.time);
        }
    }
}

// The text is split at the first '=': "a=b=c" gives name "a" and value "b=c". "gain=" is accepted
// with an empty value, while "=1" is refused because the name would be empty.
InstanceAction parseSetAction(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw HostError("--set takes NAME=VALUE, not '" + text + "'");
    }
    return {InstanceAction::Kind::Set, text.substr(0, equals), text.substr(equals + 1)};
}

// The bounds are the 32-bit int range, so "2147483648" is refused while "2147483647" and
// "-2147483648" pass. Text that readNumberText cannot read fails the same way.
double parseTime(const std::string& text) {
    double time = 0.0;
    if (!readNumberText(text, time) || time < -2147483648.0 || time > 2147483647.0) {
        throw HostError("--time takes a finite frame time from -2147483648 to 2147483647, not '" +
                        text + "'");
    }
    return time;
}

// The identity question comes before the actions, and its answer is discarded. The values printed
// are read after the actions.
int runParams(const InstanceRequest& request, std::ostream& out, std::ostream& err) {
    return runOnInstance(request, out, err, [&](EffectInstance& instance) {
        instance.isIdentity(request.time);
        applyActions(instance, request);
        return paramsJson(instance.effect());
    });
}

// Here the question comes after the actions, so the answer reflects the edits.
int runIdentity(const InstanceRequest& request, std::ostream& out, std::ostream& err) {
    return runOnInstance(request, out, err, [&](EffectInstance& instance) {
        applyActions(instance, request);
        return identityJson(instance.isIdentity(request.time));
    });
}

}  // namespace ofxhost
