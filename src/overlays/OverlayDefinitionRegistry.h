#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "definition/XMLEffectDefinition.h"

namespace OFX {

// The on-screen controls each described effect declared, and which effect
// new interacts show: the one described last. Filled at describe, read when
// an interact first draws. Hosts describe again at any time, also while a
// viewer draws, so every access is locked and readers get copies.
class OverlayDefinitionRegistry {
  public:
    struct OverlayConfig {
        std::vector<XMLEffectDefinition::OverlayDef> overlays;
        XMLEffectDefinition::OverlayCoordSystem coordSystem =
            XMLEffectDefinition::OverlayCoordSystem::uv;
    };

    static OverlayDefinitionRegistry& getInstance();

    OverlayDefinitionRegistry(const OverlayDefinitionRegistry&) = delete;
    OverlayDefinitionRegistry& operator=(const OverlayDefinitionRegistry&) = delete;

    // Stores a copy under the name, replacing an earlier entry.
    void registerOverlays(const std::string& effectName,
                          const std::vector<XMLEffectDefinition::OverlayDef>& overlays,
                          XMLEffectDefinition::OverlayCoordSystem coordSystem);
    // A copy of the registered list; none when the name is not registered.
    std::optional<std::vector<XMLEffectDefinition::OverlayDef>> getOverlays(
        const std::string& effectName) const;
    // The registered system; uv when the name is not registered.
    XMLEffectDefinition::OverlayCoordSystem getCoordSystem(const std::string& effectName) const;

    void setActiveEffect(const std::string& effectName);
    std::string getActiveEffect() const;

  private:
    OverlayDefinitionRegistry() = default;

    mutable std::mutex _mutex;
    std::map<std::string, OverlayConfig> _entries;
    std::string _activeEffect;
};

}  // namespace OFX
