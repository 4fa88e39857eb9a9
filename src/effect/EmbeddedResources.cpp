/*
 * Linear search of the generated table for an exact key match, returning a pointer into the table
 * or null.
 */
#include "effect/EmbeddedResources.h"

const EmbeddedResource* findEmbeddedResource(const std::string& key) {
    for (std::int32_t index = 0; index < EMBEDDED_RESOURCE_COUNT; ++index) {
        if (key == EMBEDDED_RESOURCES[index].key) {
            return &EMBEDDED_RESOURCES[index];
        }
    }
    return nullptr;
}
