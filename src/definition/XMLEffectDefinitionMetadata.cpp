// The effect element's own attributes, its description, and the inputs and
// resources sections.
#include <pugixml.hpp>

#include "definition/DefinitionError.h"
#include "definition/DefinitionSchema.h"
#include "definition/XMLEffectDefinition.h"
#include "util/Logger.h"

void XMLEffectDefinition::parseMetadata(const pugi::xml_node& effect) {
    // as_string gives "" for a missing attribute, so a missing name and name="" both fail below.
    // debug_level alone has a fallback, "none".
    _name = effect.attribute("name").as_string();
    _category = effect.attribute("category").as_string();
    _debugLevel = effect.attribute("debug_level").as_string("none");
    if (_name.empty()) {
        throw DefinitionError("Effect must have a name attribute", effect);
    }
    if (_category.empty()) {
        throw DefinitionError("Effect must have a category attribute", effect);
    }
    // version is optional and stays empty when absent.
    _version = effect.attribute("version").as_string();
    // pugixml's as_bool reads a leading 1, t, T, y or Y as true, so "yes" enables timeline
    // support.
    _supportsTimeline = effect.attribute("supports_timeline").as_bool(false);
    _supportsMatte = effect.attribute("supports_matte").as_bool(false);
    // This is empty when there is no description element.
    _description = effect.child("description").text().as_string();
}

void XMLEffectDefinition::parseInputs(const pugi::xml_node& inputs) {
    Logger* log = Logger::getInstance();
    // Only source children are read, in document order; other elements are ignored.
    for (const pugi::xml_node source : inputs.children("source")) {
        InputDef input;
        input.name = source.attribute("name").as_string();
        input.label = source.attribute("label").as_string();
        // The border mode is stored unvalidated; borderModeToInt later maps unknown text to 0.
        input.borderMode = source.attribute("border_mode").as_string("clamp");

        log->logMessage(LogLevel::Info, "Parsing noinput for input: %s", input.name.c_str());
        const pugi::xml_attribute noInput = source.attribute("noinput");
        const pugi::xml_attribute optional = source.attribute("optional");
        // The presence of noinput wins over optional. An empty noinput="" stores "", which is not
        // "error", so optional is later inferred as true.
        if (noInput) {
            input.noInputMode = noInput.as_string();
            log->logMessage(LogLevel::Info, "Found noinput attribute: '%s'",
                            input.noInputMode.c_str());
        } else if (optional.as_bool(false)) {
            // An optional input with no explicit mode defaults to white.
            input.noInputMode = "white";
            log->logMessage(LogLevel::Info,
                            "No noinput attribute, but optional=true, using 'white'");
        } else {
            input.noInputMode = "error";
            log->logMessage(LogLevel::Info, "No noinput attribute and not optional, using 'error'");
        }

        // An explicit optional is kept even when it contradicts the mode: optional="false" with
        // noinput="black" leaves optional false and the mode black.
        if (optional) {
            input.optional = optional.as_bool();
            log->logMessage(LogLevel::Info, "Input '%s': optional explicitly set to %d",
                            input.name.c_str(), input.optional ? 1 : 0);
        } else {
            // An input that tolerates being unconnected is optional.
            input.optional = input.noInputMode != "error";
            log->logMessage(LogLevel::Info, "Input '%s': optional inferred as %d from noinput='%s'",
                            input.name.c_str(), input.optional ? 1 : 0, input.noInputMode.c_str());
        }

        // The name is checked after the noinput logging, so the log may show an empty name just
        // before the throw.
        if (input.name.empty()) {
            throw DefinitionError("Input source must have a name attribute", source);
        }
        if (input.label.empty()) {
            // A missing label falls back to the name.
            input.label = input.name;
        }
        log->logMessage(LogLevel::Info, "Input parsed - name: %s, noInputMode: %s",
                        input.name.c_str(), input.noInputMode.c_str());
        _inputs.push_back(input);
    }
}

void XMLEffectDefinition::parseResources(const pugi::xml_node& resources) {
    Logger* log = Logger::getInstance();
    std::size_t textureCount = 0;
    for (const pugi::xml_node texture : resources.children("texture")) {
        ++textureCount;
        ResourceDef resource;
        resource.name = texture.attribute("name").as_string();
        resource.file = texture.attribute("file").as_string();
        // A missing channels attribute gives 4. Any value outside 1 to 4, such as 6 or text that
        // reads as 0, is corrected below.
        resource.channels = texture.attribute("channels").as_int(4);
        resource.sampler = texture.attribute("sampler").as_string("linear");
        resource.wrap = texture.attribute("wrap").as_string("mirror");

        // Name and file are required; every other attribute has a fallback.
        if (resource.name.empty()) {
            throw DefinitionError("Resource texture must have a name attribute", texture);
        }
        if (resource.file.empty()) {
            throw DefinitionError("Resource texture must have a file attribute", texture);
        }

        // Unknown settings fall back to the defaults rather than failing the effect.
        if (!isKnownValue("resources", "texture", "sampler", resource.sampler)) {
            log->logMessage(LogLevel::Info, "Resource '%s': invalid sampler '%s', using 'linear'",
                            resource.name.c_str(), resource.sampler.c_str());
            resource.sampler = "linear";
        }
        if (!isKnownValue("resources", "texture", "wrap", resource.wrap)) {
            log->logMessage(LogLevel::Info, "Resource '%s': invalid wrap '%s', using 'mirror'",
                            resource.name.c_str(), resource.wrap.c_str());
            resource.wrap = "mirror";
        }
        // Any count outside 1 to 4 is replaced.
        if (resource.channels < 1 || resource.channels > 4) {
            log->logMessage(LogLevel::Info, "Resource '%s': invalid channels %d, using 4",
                            resource.name.c_str(), resource.channels);
            resource.channels = 4;
        }

        log->logMessage(LogLevel::Info,
                        "Resource parsed - name: %s, file: %s, channels: %d, sampler: %s, wrap: %s",
                        resource.name.c_str(), resource.file.c_str(), resource.channels,
                        resource.sampler.c_str(), resource.wrap.c_str());
        // Each stored resource has passed the checks above, so its sampler and wrap are known
        // values and its channels lie between 1 and 4.
        _resources.push_back(resource);
    }
    // Every counted texture was either stored or caused a throw, so on this line the count equals
    // the number stored.
    log->logMessage(LogLevel::Info, "Parsed %zu bundled resources", textureCount);
}
