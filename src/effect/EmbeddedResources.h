#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An EXR file compiled into the plug-in, found by its key (the file name
// without its last extension), with the size and channel count read from
// its header at build time.
struct EmbeddedResource {
    const char* key;
    const unsigned char* bytes;
    std::size_t size;
    std::int32_t width;
    std::int32_t height;
    std::int32_t channels;
};

// The effect's embedded files, generated from its resources folder, then a
// row of nulls.
extern const std::int32_t EMBEDDED_RESOURCE_COUNT;
extern const EmbeddedResource EMBEDDED_RESOURCES[];

// The record of `key` (exact), or null.
const EmbeddedResource* findEmbeddedResource(const std::string& key);
