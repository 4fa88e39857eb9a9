#pragma once

#include <string>
#include <vector>

#include "library/EffectInstance.h"

namespace ofxhost {

// Asks the instance for its clip preferences and gives its connected clips
// what it asked for: components, depth and pixel aspect ratio of each, and
// for the output also premultiplication, field order, frame rate and
// continuous sampling. What the host cannot hand out (such as short
// depths) is refused with a warning and the clip keeps its own. Throws
// ActionError when the action fails.
void applyClipPreferences(EffectInstance& instance, std::vector<std::string>& warnings);

}  // namespace ofxhost
