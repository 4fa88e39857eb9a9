/*
 * Keeps the process-wide map from an effect name to its declared controls and coordinate system,
 * together with the name of the effect that new interacts should show. Every read and write takes
 * the one mutex, and lookups hand back copies, so callers hold nothing that a later registration
 * could change.
 */
#include "overlays/OverlayDefinitionRegistry.h"

#include "util/Logger.h"

namespace OFX {

OverlayDefinitionRegistry& OverlayDefinitionRegistry::getInstance() {
    // A function-local static is constructed once, and since C++11 its initialisation is
    // thread-safe.
    static OverlayDefinitionRegistry registry;
    return registry;
}

void OverlayDefinitionRegistry::registerOverlays(
    const std::string& effectName, const std::vector<XMLEffectDefinition::OverlayDef>& overlays,
    XMLEffectDefinition::OverlayCoordSystem coordSystem) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _entries[effectName] = OverlayConfig{overlays, coordSystem};
    }
    // The log call runs after the lock is released, so logging does not hold up readers.
    Logger::getInstance()->logMessage(
        LogLevel::Info, "Registered %zu overlays for effect '%s' (coordSystem=%d)", overlays.size(),
        effectName.c_str(), static_cast<int>(coordSystem));
}

std::optional<std::vector<XMLEffectDefinition::OverlayDef>> OverlayDefinitionRegistry::getOverlays(
    const std::string& effectName) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = _entries.find(effectName);
    if (found == _entries.end()) {
        return std::nullopt;
    }
    return found->second.overlays;
}

XMLEffectDefinition::OverlayCoordSystem OverlayDefinitionRegistry::getCoordSystem(
    const std::string& effectName) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = _entries.find(effectName);
    // An unregistered name falls back to uv, which matches OverlayConfig's default.
    return found == _entries.end() ? XMLEffectDefinition::OverlayCoordSystem::uv
                                   : found->second.coordSystem;
}

void OverlayDefinitionRegistry::setActiveEffect(const std::string& effectName) {
    std::lock_guard<std::mutex> lock(_mutex);
    _activeEffect = effectName;
}

std::string OverlayDefinitionRegistry::getActiveEffect() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _activeEffect;
}

}  // namespace OFX
