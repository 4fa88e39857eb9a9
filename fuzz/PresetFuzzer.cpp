// The preset reader on any text, and every value it yields checked against the
// Overlay Test definition as a preset load does: never a crash, a hang or
// unbounded memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "definition/EmbeddedXml.h"
#include "definition/XMLEffectDefinition.h"
#include "presets/PresetManager.h"
#include "presets/PresetValueCheck.h"

namespace {

const XMLEffectDefinition& overlayTest() {
    static XMLEffectDefinition definition;
    static const bool parsed = definition.parseFromEmbeddedXML(EMBEDDED_XML);
    if (!parsed) {
        std::abort();
    }
    return definition;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, ParameterValue> values;
    std::string effectName;
    std::string version;
    // A refused text leaves no values, which is all that is checked.
    (void)PresetManager::parsePreset(text, "fuzz.xml", values, effectName, version);
    const XMLEffectDefinition& definition = overlayTest();
    for (const XMLEffectDefinition::ParameterDef& parameter : definition.getParameters()) {
        const auto value = values.find(parameter.name);
        if (value != values.end()) {
            checkPresetValue(parameter, value->second);
        }
    }
    return 0;
}
