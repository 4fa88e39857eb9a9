#pragma once

#include <unordered_set>

#include "library/StateLock.h"

namespace ofxhost {

// The objects of one kind that are alive, so that a handle coming back from a
// plug-in is checked before it is used: a stale or foreign pointer gives a
// bad-handle status instead of a crash. Guarded by the state lock: an object
// found while it is held stays alive until it is released.
template <typename T>
class LiveHandles {
  public:
    static void add(const T* object) {
        StateGuard lock(stateMutex());
        objects().insert(object);
    }

    static void remove(const T* object) {
        StateGuard lock(stateMutex());
        objects().erase(object);
    }

    // The live object behind a handle, or null.
    static T* find(const void* handle) {
        if (handle == nullptr) {
            return nullptr;
        }
        StateGuard lock(stateMutex());
        auto it = objects().find(static_cast<const T*>(handle));
        return it == objects().end() ? nullptr : const_cast<T*>(*it);
    }

  private:
    static std::unordered_set<const T*>& objects() {
        static std::unordered_set<const T*> live;
        return live;
    }
};

// Member that keeps its owner listed in LiveHandles for the owner's lifetime.
// Declared as the owner's last member, it is the first to go: a suite call
// that found the owner under the state lock has finished with it before any
// other member is destroyed.
template <typename T>
class HandleRegistration {
  public:
    explicit HandleRegistration(const T* owner) : _owner(owner) { LiveHandles<T>::add(owner); }
    ~HandleRegistration() { LiveHandles<T>::remove(_owner); }

    HandleRegistration(const HandleRegistration&) = delete;
    HandleRegistration& operator=(const HandleRegistration&) = delete;

  private:
    const T* _owner;
};

}  // namespace ofxhost
