/*
 * Turns the recorded calls of one overlay Draw into a JSON array, one object per call, in the
 * order the plug-in made them. The public function walks the list and hands each DrawCall to a
 * per-call builder. That builder switches on the call's kind and reads only the fields that kind
 * fills, leaving the defaults of the others out. Enumeration values become readable names through
 * two small lookup helpers, while colours and points become plain number arrays.
 */
#include "overlay/DrawCallJson.h"

namespace ofxhost {

namespace {

// Names the five stipple patterns; a value outside the enumeration falls past the switch to
// "unknown" instead of failing.
const char* stippleName(OfxDrawLineStipplePattern pattern) {
    switch (pattern) {
        case kOfxDrawLineStipplePatternSolid:
            return "solid";
        case kOfxDrawLineStipplePatternDot:
            return "dot";
        case kOfxDrawLineStipplePatternDash:
            return "dash";
        case kOfxDrawLineStipplePatternAltDash:
            return "altDash";
        case kOfxDrawLineStipplePatternDotDash:
            return "dotDash";
    }
    return "unknown";
}

// Same scheme for the six primitives, with "unknown" for any other value.
const char* primitiveName(OfxDrawPrimitive primitive) {
    switch (primitive) {
        case kOfxDrawPrimitiveLines:
            return "lines";
        case kOfxDrawPrimitiveLineStrip:
            return "lineStrip";
        case kOfxDrawPrimitiveLineLoop:
            return "lineLoop";
        case kOfxDrawPrimitiveRectangle:
            return "rectangle";
        case kOfxDrawPrimitivePolygon:
            return "polygon";
        case kOfxDrawPrimitiveEllipse:
            return "ellipse";
    }
    return "unknown";
}

nlohmann::json colourJson(const OfxRGBAColourF& colour) {
    return nlohmann::json::array({colour.r, colour.g, colour.b, colour.a});
}

nlohmann::json pointJson(const OfxPointD& point) {
    return nlohmann::json::array({point.x, point.y});
}

// Builds one {"call", "args"} object from only the fields the draw suite sets for that kind.
nlohmann::json callJson(const DrawCall& call) {
    switch (call.kind) {
        case DrawCall::Kind::GetColour:
            // The role is written as its enum number next to the colour the host handed back for
            // it.
            return {{"call", "getColour"},
                    {"args", nlohmann::json::array({static_cast<int>(call.standardColour),
                                                    colourJson(call.colour)})}};
        case DrawCall::Kind::SetColour:
            return {{"call", "setColour"}, {"args", colourJson(call.colour)}};
        case DrawCall::Kind::SetLineWidth:
            return {{"call", "setLineWidth"}, {"args", nlohmann::json::array({call.lineWidth})}};
        case DrawCall::Kind::SetLineStipple:
            return {{"call", "setLineStipple"},
                    {"args", nlohmann::json::array({stippleName(call.stipple)})}};
        case DrawCall::Kind::Draw: {
            nlohmann::json points = nlohmann::json::array();
            for (const OfxPointD& point : call.points) {
                points.push_back(pointJson(point));
            }
            return {{"call", "draw"},
                    {"args", nlohmann::json::array({primitiveName(call.primitive), points})}};
        }
        case DrawCall::Kind::DrawText:
            // at(0) throws std::out_of_range on a DrawText call with no point; the draw suite's
            // drawText pushes its anchor before recording.
            return {{"call", "drawText"},
                    {"args", nlohmann::json::array(
                                 {call.text, pointJson(call.points.at(0)), call.alignment})}};
    }
    // Reached only for a kind outside the enumeration, and gives JSON null.
    return nullptr;
}

}  // namespace

// An empty call list gives an empty array, [].
nlohmann::json drawCallsJson(const std::vector<DrawCall>& calls) {
    nlohmann::json json = nlohmann::json::array();
    for (const DrawCall& call : calls) {
        json.push_back(callJson(call));
    }
    return json;
}

}  // namespace ofxhost
