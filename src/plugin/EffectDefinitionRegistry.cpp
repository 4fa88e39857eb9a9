/*
 * Keeps the process-wide map from effect name to definition behind one mutex, which each of the
 * four functions holds for its whole body.
 */
#include "plugin/EffectDefinitionRegistry.h"

#include <mutex>
#include <unordered_map>

#include "util/Logger.h"

namespace {

// Holds raw pointers that are never deleted here; each entry is only as valid as its owner keeps
// it.
std::unordered_map<std::string, const XMLEffectDefinition*> g_definitions;
std::mutex g_registryMutex;

}  // namespace

void EffectDefinitionRegistry::registerDefinition(const std::string& name,
                                                  const XMLEffectDefinition* definition) {
    // The null check runs before the lock, so a refused call never touches the map.
    if (definition == nullptr) {
        Logger::getInstance()->logMessage(
            LogLevel::Error,
            "EffectDefinitionRegistry::registerDefinition called with null definition for %s",
            name.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(g_registryMutex);
    // operator[] overwrites any pointer already stored under the same name.
    g_definitions[name] = definition;
    Logger::getInstance()->logMessage(
        LogLevel::Debug, "EffectDefinitionRegistry registered definition for '%s'", name.c_str());
}

void EffectDefinitionRegistry::unregisterDefinition(const std::string& name,
                                                    const XMLEffectDefinition* definition) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    const auto found = g_definitions.find(name);
    // An entry is erased only if both the name and the pointer match; any other case leaves the
    // map unchanged.
    if (found != g_definitions.end() && found->second == definition) {
        g_definitions.erase(found);
    }
}

const XMLEffectDefinition* EffectDefinitionRegistry::getDefinition(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    const auto found = g_definitions.find(name);
    return found == g_definitions.end() ? nullptr : found->second;
}

void EffectDefinitionRegistry::clear() {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_definitions.clear();
}
