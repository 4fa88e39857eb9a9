/*
 * Holds the one recursive state lock as a function-local static, made on first use.
 */
#include "library/StateLock.h"

namespace ofxhost {

std::recursive_mutex& stateMutex() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace ofxhost
