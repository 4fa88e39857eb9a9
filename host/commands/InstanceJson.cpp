/*
 * Builds the JSON printed by `params` and `identity` from an instance's parameters and from an
 * identity answer.
 */
#include "commands/InstanceJson.h"

#include "library/ParamValueText.h"
#include "ofx/api/ofx_param.h"

namespace ofxhost {

nlohmann::json paramsJson(const ImageEffect& instance) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& param : instance.params().params()) {
        nlohmann::json entry = {{"type", param->type().type}, {"value", valueJson(*param)}};
        // Only choice parameters get "options" and "secret"; the secret property is an int, and
        // any nonzero value counts as true.
        if (param->type().is(kOfxParamTypeChoice)) {
            entry["options"] = param->properties().getStrings(kOfxParamPropChoiceOption);
            entry["secret"] = param->properties().getInt(kOfxParamPropSecret) != 0;
        }
        params[param->name()] = entry;
    }
    return {{"params", params}};
}

// "clip" is null whenever identity is false, whatever answer.clip holds. "time" is always written.
nlohmann::json identityJson(const IdentityAnswer& answer) {
    return {{"identity", answer.identity},
            {"clip", answer.identity ? nlohmann::json(answer.clip) : nlohmann::json(nullptr)},
            {"time", answer.time}};
}

}  // namespace ofxhost
