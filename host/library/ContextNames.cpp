/*
 * Converts OFX context strings to their short lowercase names and back. A short name is looked up
 * among the host's supported contexts, and a miss throws HostError listing the known short names.
 */
#include "library/ContextNames.h"

#include "library/Host.h"
#include "library/HostError.h"
#include "ofx/api/ofx_image_effect.h"

namespace ofxhost {

namespace {

constexpr char kContextPrefix[] = "OfxImageEffectContext";

}  // namespace

std::string shortContextName(const std::string& context) {
    const std::string prefix = kContextPrefix;
    // A string without the prefix, or one equal to the prefix alone, comes back unchanged; the
    // second test keeps name[0] below in range.
    if (context.compare(0, prefix.size(), prefix) != 0 || context.size() == prefix.size()) {
        return context;
    }
    std::string name = context.substr(prefix.size());
    // Only the first letter is lowered, by ASCII offset, so "OfxImageEffectContextFilter" gives
    // "filter"; that letter is expected to be an uppercase ASCII letter.
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

std::string contextFromShortName(const std::string& shortName) {
    std::string known;
    for (const std::string& context : Host::supportedContexts()) {
        if (shortContextName(context) == shortName) {
            return context;
        }
        // Collects the short names, comma separated, for the error message, for example "filter,
        // general".
        known += (known.empty() ? "" : ", ") + shortContextName(context);
    }
    throw HostError("unsupported context '" + shortName + "' (this host knows: " + known + ")");
}

}  // namespace ofxhost
