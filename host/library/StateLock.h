#pragma once

#include <mutex>

namespace ofxhost {

// The one lock over the host state a plug-in reaches through the suites:
// parameter values and curves, property values, edit blocks, and which
// objects are alive. Suite calls hold it for the whole of their work on that
// state, host-side readers and writers of it too, so a plug-in may use an
// instance from several threads at once, as real hosts allow. Recursive, so
// that a locked helper may call another. It is never held while the plug-in
// runs or while waiting for anything else (a host mutex, another thread), so
// it cannot take part in a deadlock.
std::recursive_mutex& stateMutex();

using StateGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace ofxhost
