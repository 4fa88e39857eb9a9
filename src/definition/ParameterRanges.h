#pragma once

#include <vector>

#include "definition/XMLEffectDefinition.h"

// The limits of one value of a parameter.
struct ValueRange {
    double min;
    double max;
};

// The range of each component of `def` as the describe step declares it to
// the host: the number's min and max (truncated for integers), the option
// indices of a choice, the per-axis limits of 2D and 3D vectors. Empty for
// types the host is told no range for (booleans, texts, colours, buttons,
// curves) and for a choice without options. Whatever the host clamps a user's
// edit to, a value from elsewhere (a preset) is clamped to as well.
std::vector<ValueRange> declaredRanges(const XMLEffectDefinition::ParameterDef& def);
