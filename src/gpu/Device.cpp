/*
 * Builds the two kinds of ResourceDesc; each sets its type and only the fields that kind reads,
 * leaving the others at their defaults.
 */
#include "gpu/Device.h"

namespace gpu {

ResourceDesc ResourceDesc::ofArray(Array array) {
    ResourceDesc resource;
    resource.type = Type::Array;
    resource.array = array;
    return resource;
}

ResourceDesc ResourceDesc::ofPitch2D(const void* pointer, std::ptrdiff_t pitch, int width,
                                     int height) {
    ResourceDesc resource;
    resource.type = Type::Pitch2D;
    resource.pointer = pointer;
    resource.pitch = pitch;
    resource.width = width;
    resource.height = height;
    return resource;
}

}  // namespace gpu
