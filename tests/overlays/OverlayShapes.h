#pragma once

#include <string>

#include "OverlayHarness.h"

// Expected draw calls in the text form of describeCalls.

inline std::string segment(double x1, double y1, double x2, double y2) {
    return "lines " + pointText(x1, y1) + " " + pointText(x2, y2);
}

// A circle of `radius` screen pixels around (cx, cy).
inline std::string circle(double cx, double cy, double radius, const OfxPointD& scale) {
    return "ellipse " + pointText(cx - radius * scale.x, cy - radius * scale.y) + " " +
           pointText(cx + radius * scale.x, cy + radius * scale.y);
}

inline std::string rectangle(double x1, double y1, double x2, double y2) {
    return "rectangle " + pointText(x1, y1) + " " + pointText(x2, y2);
}

// A label, centred below its anchor.
inline std::string label(const std::string& text, double x, double y) {
    return "text " + text + " " + pointText(x, y) + " 7";
}
