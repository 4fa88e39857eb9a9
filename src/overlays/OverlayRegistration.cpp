/*
 * Chooses and installs the on-screen interact for one effect while it is being described. It works
 * out three facts: whether the definition declares overlays, whether it has a 2D "center"
 * parameter, and whether the host draws overlays. It logs all three, then stops if the host has no
 * overlay support. Declared overlays come first: they are stored in the OverlayDefinitionRegistry
 * under the effect name before a GenericOverlayDescriptor is set. Otherwise a 2D "center" gets the
 * PointOverlayDescriptor, and otherwise no interact is set.
 */
#include "overlays/OverlayRegistration.h"

#include <memory>
#include <string>

#include "definition/ParameterTypes.h"
#include "ofx/support/ImageEffectHostDescription.h"
#include "overlays/GenericOverlayDescriptor.h"
#include "overlays/OverlayDefinitionRegistry.h"
#include "overlays/PointOverlayDescriptor.h"
#include "util/Logger.h"

namespace OFX {

namespace {

// Returns true on the first parameter named exactly "center" whose type maps to Vec2; a "center"
// of any other type, or no "center" at all, gives false.
bool hasCenterParameter(const XMLEffectDefinition& definition) {
    for (const XMLEffectDefinition::ParameterDef& param : definition.getParameters()) {
        if (param.name == "center" && parameterTypeInfo(param.type).type == ParameterType::Vec2) {
            return true;
        }
    }
    return false;
}

}  // namespace

void registerOverlayInteract(ImageEffectDescriptor& desc, const XMLEffectDefinition& definition) {
    Logger* log = Logger::getInstance();
    const std::string name = definition.getName();
    const bool hasXmlOverlays = definition.hasOverlays();
    // This is only looked up when no overlays are declared, so the log shows 0 for it whenever
    // declared overlays take precedence.
    const bool hasCenterParam = !hasXmlOverlays && hasCenterParameter(definition);
    const bool supportsOverlays = getImageEffectHostDescription().supportsOverlays;
    log->logMessage(LogLevel::Info,
                    "GenericEffectFactory::describe for '%s': hasXmlOverlays=%d, "
                    "hasCenterParam=%d, supportsOverlays=%d",
                    name.c_str(), hasXmlOverlays ? 1 : 0, hasCenterParam ? 1 : 0,
                    supportsOverlays ? 1 : 0);
    if (!supportsOverlays) {
        return;
    }
    if (hasXmlOverlays) {
        OverlayDefinitionRegistry& registry = OverlayDefinitionRegistry::getInstance();
        registry.registerOverlays(name, definition.getOverlays(),
                                  definition.getOverlayCoordSystem());
        registry.setActiveEffect(name);
        desc.setOverlayInteractDescriptor(std::make_unique<GenericOverlayDescriptor>());
        log->logMessage(LogLevel::Info,
                        "XML overlay interact registered for effect '%s' with %zu overlays",
                        name.c_str(), definition.getOverlays().size());
    } else if (hasCenterParam) {
        desc.setOverlayInteractDescriptor(std::make_unique<PointOverlayDescriptor>());
        log->logMessage(LogLevel::Info, "Legacy overlay interact registered for effect '%s'",
                        name.c_str());
    }
}

}  // namespace OFX
