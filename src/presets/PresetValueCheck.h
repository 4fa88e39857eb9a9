#pragma once

#include <optional>

#include "definition/ParameterValue.h"
#include "definition/XMLEffectDefinition.h"

// A value read from a preset, made fit for the parameter it is applied to the
// way a host treats a user's edit: a number that is not finite refuses the
// whole value, numbers outside the range the host was told (declaredRanges)
// are clamped into it, and a vector component still beyond single precision
// (one without a range) refuses the value too. Every refusal and every clamp is logged with the
// parameter's name. The result carries the kind of value the parameter's type
// holds; empty when refused.
std::optional<ParameterValue> checkPresetValue(const XMLEffectDefinition::ParameterDef& def,
                                               const ParameterValue& value);
