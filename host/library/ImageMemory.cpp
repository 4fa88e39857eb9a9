/*
 * Allocates the 16-byte-aligned blocks behind image memory handles and counts nested locks on
 * them; the block is freed with std::free when the object is destroyed, whatever the lock count.
 */
#include "library/ImageMemory.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace ofxhost {

namespace {

constexpr std::size_t kAlignment = 16;

}  // namespace

void ImageMemory::AlignedFree::operator()(void* block) const {
    std::free(block);
}

ImageMemory::ImageMemory(std::size_t size) {
    // Rejects sizes whose rounding below would wrap past the largest size_t.
    if (size > std::numeric_limits<std::size_t>::max() - kAlignment) {
        throw std::bad_alloc();
    }
    // aligned_alloc wants a multiple of the alignment, and at least one byte.
    const std::size_t rounded = (size / kAlignment + 1) * kAlignment;
    _block.reset(std::aligned_alloc(kAlignment, rounded));
    if (!_block) {
        throw std::bad_alloc();
    }
}

ImageMemory* ImageMemory::fromHandle(OfxImageMemoryHandle handle) {
    return LiveHandles<ImageMemory>::find(handle);
}

OfxImageMemoryHandle ImageMemory::handle() const {
    return reinterpret_cast<OfxImageMemoryHandle>(const_cast<ImageMemory*>(this));
}

void* ImageMemory::lock() {
    // Locking never moves the block, so every lock returns the same pointer.
    ++_locks;
    return _block.get();
}

bool ImageMemory::unlock() {
    // An unlock at zero changes nothing and reports false.
    if (_locks == 0) {
        return false;
    }
    --_locks;
    return true;
}

}  // namespace ofxhost
