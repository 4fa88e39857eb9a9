#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "overlay/DrawCall.h"

namespace ofxhost {

// The calls of one Draw as JSON, one {"call": NAME, "args": [...]} each, in
// order. NAME is the draw suite function; the arguments are
//   getColour: [ROLE, [r, g, b, a]]   setColour: [r, g, b, a]
//   setLineWidth: [width]             setLineStipple: [PATTERN]
//   draw: [PRIMITIVE, [[x, y], ...]]  drawText: [TEXT, [x, y], ALIGNMENT]
// with ROLE the standard colour's number, PATTERN one of solid, dot, dash,
// altDash, dotDash, PRIMITIVE one of lines, lineStrip, lineLoop, rectangle,
// polygon, ellipse, and ALIGNMENT the flags as a number.
nlohmann::json drawCallsJson(const std::vector<DrawCall>& calls);

}  // namespace ofxhost
