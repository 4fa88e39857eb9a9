// The effect definition parser on any text: a definition or an error, never a
// crash, a hang or unbounded memory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "definition/XMLEffectDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As embedded: the text ends at the first NUL.
    const std::string text(reinterpret_cast<const char*>(data), size);
    XMLEffectDefinition definition;
    if (definition.parseFromEmbeddedXML(text.c_str())) {
        // What every later reader of a parsed definition looks at.
        for (const XMLEffectDefinition::ParameterDef& parameter : definition.getParameters()) {
            definition.getParameter(parameter.name);
        }
        definition.getTotalPasses("cuda");
    }
    return 0;
}
