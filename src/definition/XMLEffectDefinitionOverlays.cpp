// The overlays section: on-screen controls bound to parameters.
#include <pugixml.hpp>

#include <cstring>

#include "definition/DefinitionNumbers.h"
#include "definition/DefinitionSchema.h"
#include "definition/XMLEffectDefinition.h"
#include "util/Logger.h"

namespace {

using OverlayDef = XMLEffectDefinition::OverlayDef;
using OverlayType = XMLEffectDefinition::OverlayType;

struct OverlayTypeName {
    const char* name;
    OverlayType type;
};

// Each type appears once, so findOverlayType and overlayTypeName are inverse lookups over this
// table. An OverlayType with no row here reads as "unknown", and its element is skipped.
constexpr OverlayTypeName OVERLAY_TYPE_NAMES[] = {
    {"point", OverlayType::point},         {"radius", OverlayType::radius},
    {"scale2d", OverlayType::scale2d},     {"vslider", OverlayType::vslider},
    {"vector", OverlayType::vector},       {"ellipse", OverlayType::ellipse},
    {"qualifier", OverlayType::qualifier},
};

// Fills `overlay` from `node`; an unknown element name leaves the defaults
// (and so an empty param, which keeps it out of the top-level list).
void parseOverlayDef(const pugi::xml_node& node, OverlayDef& overlay, int depth) {
    Logger* log = Logger::getInstance();
    // Names match exactly and case-sensitively through strcmp, so "Point" is not a point overlay.
    // When nothing matches, overlay.type keeps its default.
    if (!XMLEffectDefinition::findOverlayType(node.name(), overlay.type)) {
        log->logMessage(LogLevel::Info, "Unknown overlay type '%s', skipping", node.name());
        return;
    }
    // An absent attribute gives the default passed in each call: an empty string, "crosshair" for
    // style, 0.5 for fixedX and 0.1 for fixedMagnitude.
    overlay.param = node.attribute("param").as_string();
    overlay.style = node.attribute("style").as_string("crosshair");
    overlay.visibleWhen = node.attribute("visible_when").as_string();
    overlay.label = node.attribute("label").as_string();
    overlay.color = XMLEffectDefinition::parseOverlayColor(node.attribute("color").as_string());
    overlay.center = node.attribute("center").as_string();
    overlay.fixedX = attributeFloat(node.attribute("fixed_x"), 0.5f);
    overlay.direction = node.attribute("direction").as_string();
    overlay.magnitude = node.attribute("magnitude").as_string();
    overlay.fixedMagnitude = attributeFloat(node.attribute("fixed_magnitude"), 0.1f);

    // Only element children whose name isNestableOverlay accepts are parsed; text, comments and
    // other elements are passed over. Children are kept whatever their param, unlike top-level
    // overlays.
    for (const pugi::xml_node childNode : node.children()) {
        if (childNode.type() != pugi::node_element ||
            !XMLEffectDefinition::isNestableOverlay(childNode.name())) {
            continue;
        }
        // depth counts the current element, with top-level overlays at 1. For example, with a
        // limit of 3 a top-level overlay takes children at depth 2, those take children at 3, and
        // anything under a depth-3 overlay is skipped with a message.
        if (depth >= XMLEffectDefinition::MAX_OVERLAY_NESTING) {
            log->logMessage(LogLevel::Info, "Overlay nested deeper than %d levels, skipping '%s'",
                            XMLEffectDefinition::MAX_OVERLAY_NESTING, childNode.name());
            continue;
        }
        OverlayDef child;
        parseOverlayDef(childNode, child, depth + 1);
        overlay.children.push_back(std::move(child));
    }

    log->logMessage(LogLevel::Info, "Parsed overlay: type=%s, param=%s, style=%s", node.name(),
                    overlay.param.c_str(), overlay.style.c_str());
}

}  // namespace

// A linear scan of OVERLAY_TYPE_NAMES; `type` is written only when a name matches.
bool XMLEffectDefinition::findOverlayType(const char* name, OverlayType& type) {
    for (const OverlayTypeName& entry : OVERLAY_TYPE_NAMES) {
        if (std::strcmp(entry.name, name) == 0) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

bool XMLEffectDefinition::isNestableOverlay(const char* name) {
    // True when findElementSchema returns a record for `name` under the "point" element, so the
    // schema for point decides which element names may nest.
    return findElementSchema("point", name) != nullptr;
}

const char* XMLEffectDefinition::overlayTypeName(OverlayType type) {
    for (const OverlayTypeName& entry : OVERLAY_TYPE_NAMES) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    // Reached only for a value with no row in OVERLAY_TYPE_NAMES.
    return "unknown";
}

void XMLEffectDefinition::parseOverlays(const pugi::xml_node& overlays) {
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Info, "Parsing <overlays> section");

    // Any value other than "centered" or "centered_aspect", including a missing attribute, falls
    // back to uv.
    const std::string coordinates = overlays.attribute("coordinates").as_string("uv");
    if (coordinates == "centered") {
        _overlayCoordSystem = OverlayCoordSystem::centered;
        log->logMessage(LogLevel::Info, "Overlay coordinate system: centered (-0.5 to 0.5)");
    } else if (coordinates == "centered_aspect") {
        _overlayCoordSystem = OverlayCoordSystem::centered_aspect;
        log->logMessage(LogLevel::Info,
                        "Overlay coordinate system: centered_aspect (aspect-corrected)");
    } else {
        _overlayCoordSystem = OverlayCoordSystem::uv;
        log->logMessage(LogLevel::Info, "Overlay coordinate system: uv (0-1 range)");
    }

    for (const pugi::xml_node node : overlays.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        OverlayDef overlay;
        parseOverlayDef(node, overlay, 1);
        // A control bound to nothing is dropped without a message.
        if (!overlay.param.empty()) {
            // Overlays are appended to _overlays without clearing it, so the count logged below
            // covers every overlay stored so far.
            _overlays.push_back(std::move(overlay));
        }
    }
    log->logMessage(LogLevel::Info, "Parsed %zu overlays", _overlays.size());
}
