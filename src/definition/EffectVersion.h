#pragma once

#include <optional>
#include <string>

// The plug-in version an effect definition's `version` attribute gives:
// "MAJOR.MINOR" (or "MAJOR"), each a decimal number. Absent: 1.0.
struct EffectVersion {
    unsigned int major = 1;
    unsigned int minor = 0;
};

// The version `text` states; none when it states none that can be reported
// (empty text gives 1.0).
std::optional<EffectVersion> parseEffectVersion(const std::string& text);

// The version the effect definition `xml` states, 1.0 when it states none.
EffectVersion effectVersionOf(const char* xml);
