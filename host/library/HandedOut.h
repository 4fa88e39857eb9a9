#pragma once

#include <string>
#include <vector>

namespace ofxhost {

// What a suite hands a plug-in by pointer (texts, bytes) is a copy kept for
// the calling thread until that thread's next hand-out of the same sort: the
// OFX rule makes such a pointer valid until the next API call, and meanwhile
// another thread may change or free the value it came from.
const std::vector<std::string>& handOutTexts(std::vector<std::string> texts);
const std::vector<unsigned char>& handOutBytes(std::vector<unsigned char> bytes);

}  // namespace ofxhost
