/*
 * Each call moves its argument into one thread_local slot per kind, replacing whatever the same
 * thread handed out there before.
 */
#include "library/HandedOut.h"

#include <utility>

namespace ofxhost {

const std::vector<std::string>& handOutTexts(std::vector<std::string> texts) {
    thread_local std::vector<std::string> held;
    held = std::move(texts);
    return held;
}

const std::vector<unsigned char>& handOutBytes(std::vector<unsigned char> bytes) {
    thread_local std::vector<unsigned char> held;
    held = std::move(bytes);
    return held;
}

}  // namespace ofxhost
