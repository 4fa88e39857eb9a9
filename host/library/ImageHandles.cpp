/*
 * Tracks the image property sets handed out by clipGetImage. Each set is held by one ImageHandles
 * and listed in a process-wide map from handle to holder, so a release can find the owner from the
 * handle alone. One mutex guards both the map and every holder's _held. Destroying a holder drops
 * whatever it still holds and unlists those handles, so later releases report false.
 */
#include "library/ImageHandles.h"

#include <mutex>

namespace ofxhost {

namespace {

// Which ImageHandles holds each image handed out; guards every _held too.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<OfxPropertySetHandle, ImageHandles*>& registry() {
    static std::map<OfxPropertySetHandle, ImageHandles*> holders;
    return holders;
}

}  // namespace

ImageHandles::~ImageHandles() {
    takeUnreleased();
}

OfxPropertySetHandle ImageHandles::add(std::unique_ptr<PropertySet> image,
                                       const std::string& clip) {
    // The handle is read before the image is moved into the map.
    const OfxPropertySetHandle handle = image->handle();
    std::lock_guard<std::mutex> lock(registryMutex());
    _held.emplace(handle, Held{std::move(image), clip});
    registry()[handle] = this;
    return handle;
}

bool ImageHandles::release(OfxPropertySetHandle handle) {
    // Declared before the lock, so the released property set is destroyed after the mutex is
    // unlocked.
    std::unique_ptr<PropertySet> released;
    std::lock_guard<std::mutex> lock(registryMutex());
    const auto holder = registry().find(handle);
    if (holder == registry().end()) {
        return false;
    }
    // The map and each _held change together under this mutex, so a listed holder always has the
    // entry.
    auto& held = holder->second->_held;
    const auto entry = held.find(handle);
    released = std::move(entry->second.image);
    held.erase(entry);
    registry().erase(holder);
    return true;
}

std::vector<std::string> ImageHandles::takeUnreleased() {
    // Also declared before the lock, so the dropped images are destroyed outside the mutex.
    std::map<OfxPropertySetHandle, Held> dropped;
    std::vector<std::string> clips;
    std::lock_guard<std::mutex> lock(registryMutex());
    for (auto& [handle, held] : _held) {
        registry().erase(handle);
        // One clip name per unreleased image, in handle order, so a clip can appear more than
        // once.
        clips.push_back(held.clip);
    }
    dropped.swap(_held);
    return clips;
}

}  // namespace ofxhost
