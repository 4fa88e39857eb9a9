/*
 * Holds an OverlayManager built on the first draw from the overlay definitions the registry
 * returns for its active effect. Once built, it passes draw, pen and lose-focus actions to that
 * manager. Until a manager exists, every action returns false.
 */
#include "overlays/GenericOverlayInteract.h"

#include <string>

#include "overlays/OverlayDefinitionRegistry.h"
#include "util/Logger.h"

namespace OFX {

GenericOverlayInteract::GenericOverlayInteract(OfxInteractHandle handle, ImageEffect* effect)
    : OverlayInteract(handle), _effect(effect) {
    Logger::getInstance()->logMessage(LogLevel::Info, "GenericOverlayInteract constructor");
}

GenericOverlayInteract::~GenericOverlayInteract() {
    Logger::getInstance()->logMessage(LogLevel::Info, "GenericOverlayInteract destructor");
}

bool GenericOverlayInteract::draw(const DrawArgs& args) {
    // The manager is made only when there is an effect. If no definitions are found, the lookup
    // and its log message repeat on every later draw.
    if (!_manager && _effect != nullptr) {
        const OverlayDefinitionRegistry& registry = OverlayDefinitionRegistry::getInstance();
        const std::string name = registry.getActiveEffect();
        const auto overlays = registry.getOverlays(name);
        Logger* log = Logger::getInstance();
        if (overlays && !overlays->empty()) {
            const XMLEffectDefinition::OverlayCoordSystem system = registry.getCoordSystem(name);
            _manager = std::make_unique<OverlayManager>(_effect, *overlays, system);
            log->logMessage(LogLevel::Info,
                            "Created OverlayManager with %zu overlay definitions (coordSystem=%d)",
                            overlays->size(), static_cast<int>(system));
        } else {
            log->logMessage(LogLevel::Info, "No overlay definitions found for effect '%s'",
                            name.c_str());
        }
    }
    return _manager && _manager->draw(args);
}

bool GenericOverlayInteract::penMotion(const PenArgs& args) {
    return _manager && _manager->penMotion(args);
}

bool GenericOverlayInteract::penDown(const PenArgs& args) {
    return _manager && _manager->penDown(args);
}

bool GenericOverlayInteract::penUp(const PenArgs& args) {
    return _manager && _manager->penUp(args);
}

// The focus arguments are not passed on, and gain focus is left at the base default of false.
bool GenericOverlayInteract::loseFocus(const FocusArgs&) {
    return _manager && _manager->loseFocus();
}

}  // namespace OFX
