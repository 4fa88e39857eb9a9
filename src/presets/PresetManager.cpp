/*
 * Saves and loads presets as small XML documents. savePreset builds a <preset> document with a
 * meta block (effect, version, creation time). It adds one <param> element with name, type and
 * value attributes for each definition parameter that has an entry in the value map and is not a
 * preset control, then creates the directory and writes the file atomically. loadPreset reads a
 * size-bounded file and passes the text to parsePreset, which turns each <param> back into a
 * ParameterValue according to its type text. On both sides parameterTypeInfo decides the kind of
 * value, and numbers are written and read in the C locale.
 */
#include "presets/PresetManager.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <locale>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <pugixml.hpp>

#include "definition/FrameworkParameterNames.h"
#include "definition/ParameterTypes.h"
#include "definition/XMLEffectDefinition.h"
#include "util/AtomicFileWrite.h"
#include "util/BoundedFile.h"
#include "util/BoundedXml.h"
#include "util/CLocale.h"
#include "util/Logger.h"
#include "util/PluginFolder.h"
#include "util/SplitText.h"
#include "util/Utf8.h"

namespace {

// Names whose values are controls of the preset section, not effect state.
bool isSkippedOnSave(const XMLEffectDefinition::ParameterDef& param) {
    // Push buttons carry no value, and the preset file and load/save controls are left out so that
    // loading a preset never changes the preset controls themselves.
    return param.name == "preset_file" || param.name == FrameworkParameterNames::LOAD_PRESET ||
           param.name == FrameworkParameterNames::SAVE_PRESET ||
           parameterTypeInfo(param.type).type == ParameterType::PushButton;
}

// Numbers are written and read in the C locale whatever the host process has
// set, so a preset saved under one locale reads back identically under any.
std::ostringstream numberStream() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Ten significant digits in general notation: 0.1234567891234 is written as 0.1234567891 and
    // 1e-12 stays 1e-12.
    out.precision(10);
    return out;
}

std::string formatDouble(double value) {
    std::ostringstream out = numberStream();
    out << value;
    return out.str();
}

// Components arrive as float, so 0.1 comes out as 0.1000000015 at ten digits.
std::string formatComponents(std::initializer_list<float> components) {
    std::ostringstream out = numberStream();
    bool first = true;
    for (const float component : components) {
        if (!first) {
            out << ',';
        }
        out << component;
        first = false;
    }
    return out.str();
}

std::string formatValue(const std::string& definitionType, const ParameterValue& value) {
    const std::optional<ParameterValue::Type> kind = parameterTypeInfo(definitionType).value;
    // A type with no value kind still gets a param element, with an empty value attribute.
    if (!kind) {
        return std::string();
    }
    switch (*kind) {
        case ParameterValue::Type::Double:
            return formatDouble(value.asDouble());
        case ParameterValue::Type::Int:
            // std::to_string gives plain digits, independent of the locale.
            return std::to_string(value.asInt());
        case ParameterValue::Type::Bool:
            // readValue also accepts "1" for true.
            return value.asBool() ? "true" : "false";
        case ParameterValue::Type::String:
            return value.asString();
        case ParameterValue::Type::Vec2: {
            float x = 0.0f, y = 0.0f;
            value.asVec2(x, y);
            return formatComponents({x, y});
        }
        case ParameterValue::Type::Vec3: {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            value.asVec3(x, y, z);
            return formatComponents({x, y, z});
        }
        case ParameterValue::Type::Vec4: {
            float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
            value.asVec4(x, y, z, w);
            return formatComponents({x, y, z, w});
        }
    }
    return std::string();
}

// Components of a vector value: at least `count` pieces, the first `count`
// read as numbers; none with fewer pieces.
std::optional<ParameterValue> readComponents(const std::string& text, std::size_t count) {
    const std::vector<std::string> pieces = PresetManager::splitString(text, ',');
    // Extra pieces are ignored: "1,2,3" read as Vec2 gives (1,2). Because splitString drops the
    // piece after a final comma, "1,2," passes for Vec2 but not for Vec3.
    if (pieces.size() < count) {
        return std::nullopt;
    }
    double c[4] = {0.0, 0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < count; ++i) {
        c[i] = stodInCLocale(pieces[i]);
    }
    // Every count other than 2 or 3 builds a four-component value.
    if (count == 2) {
        return ParameterValue(c[0], c[1]);
    }
    if (count == 3) {
        return ParameterValue(c[0], c[1], c[2]);
    }
    return ParameterValue(c[0], c[1], c[2], c[3]);
}

// The entry for one `param`, by the kind of value its type text carries;
// nothing when its type or component count gives none. Number errors
// propagate as the std::stod / std::stoi exceptions.
std::optional<ParameterValue> readValue(const std::string& type, const std::string& text) {
    const std::optional<ParameterValue::Type> kind = parameterTypeInfo(type).value;
    if (!kind) {
        return std::nullopt;
    }
    switch (*kind) {
        case ParameterValue::Type::Double:
            return ParameterValue(stodInCLocale(text));
        case ParameterValue::Type::Int:
            // std::stoi reads a leading integer, so "3.7" gives 3 and "12abc" gives 12; text with
            // no digits throws.
            return ParameterValue(std::stoi(text));
        case ParameterValue::Type::Bool:
            // Any other text gives false, "TRUE" and "yes" included.
            return ParameterValue(text == "true" || text == "1");
        case ParameterValue::Type::String:
            return ParameterValue(text);
        case ParameterValue::Type::Vec2:
            return readComponents(text, 2);
        case ParameterValue::Type::Vec3:
            return readComponents(text, 3);
        case ParameterValue::Type::Vec4:
            return readComponents(text, 4);
    }
    return std::nullopt;
}

// The directory part that saving creates first; empty when there is none to
// create (a bare file name, or a file directly under the root).
std::string directoryToCreate(const std::string& path) {
    // Both separators count: "presets/a.xml" gives "presets", "a.xml" gives "", and "/a.xml" gives
    // "" because the substring before the root slash is empty.
    const std::string::size_type separator = path.find_last_of("/\\");
    if (separator == std::string::npos) {
        return std::string();
    }
    return path.substr(0, separator);
}

std::string buildDocument(const std::string& effectName, const std::string& version,
                          const std::map<std::string, ParameterValue>& values,
                          const XMLEffectDefinition& definition) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";

    pugi::xml_node preset = doc.append_child("preset");
    pugi::xml_node meta = preset.append_child("meta");
    meta.append_child("effect").text().set(effectName.c_str());
    meta.append_child("version").text().set(version.c_str());
    // An empty element when the timestamp cannot be formatted.
    meta.append_child("created").text().set(PresetManager::getCurrentTimestamp().c_str());

    pugi::xml_node parameters = preset.append_child("parameters");
    // Parameters are written in definition order; map entries that match no definition parameter
    // are never written.
    for (const XMLEffectDefinition::ParameterDef& param : definition.getParameters()) {
        if (isSkippedOnSave(param)) {
            continue;
        }
        const auto value = values.find(param.name);
        if (value == values.end()) {
            continue;
        }
        pugi::xml_node node = parameters.append_child("param");
        node.append_attribute("name") = param.name.c_str();
        node.append_attribute("type") = PresetManager::getTypeString(param.type).c_str();
        node.append_attribute("value") = formatValue(param.type, value->second).c_str();
    }

    std::ostringstream out;
    // Tab-indented UTF-8 output, with the declaration node added above it.
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// A preset file that cannot be read or parsed, logged as such.
Outcome refusePresetFile(const std::string& path, Failure failure) {
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Error, "Failed to load preset file: %s", path.c_str());
    log->logMessage(LogLevel::Error, "Preset read error: %s", failure.message.c_str());
    return failure;
}

}  // namespace

Outcome PresetManager::savePreset(const std::string& path, const std::string& effectName,
                                  const std::string& version,
                                  const std::map<std::string, ParameterValue>& values,
                                  const XMLEffectDefinition& definition) {
    Logger* log = Logger::getInstance();
    // Logs the headline with its subject and then the reason, and returns the failure as the
    // Outcome.
    const auto fail = [&](const char* line, const std::string& subject, Failure failure) {
        log->logMessage(LogLevel::Error, line, subject.c_str());
        log->logMessage(LogLevel::Error, "Preset write error: %s", failure.message.c_str());
        return Outcome(std::move(failure));
    };
    // A NUL would cut the name short in every system call below.
    if (path.find('\0') != std::string::npos) {
        return fail("Failed to save preset: %s", path, {"the path holds a NUL character"});
    }
    const std::string directory = directoryToCreate(path);
    // createDirectoryRecursive reports only existence, so the mkdir below is repeated just to set
    // errno for the message.
    if (!directory.empty() && !createDirectoryRecursive(directory)) {
        // The last step again, for the system's reason.
        ::mkdir(directory.c_str(), 0755);
        return fail("Failed to create preset directory: %s", directory,
                    {"cannot create " + directory + ": " + std::strerror(errno)});
    }

    // The whole document is built before the file is touched, so the atomic write replaces the old
    // preset in one step.
    const std::string contents = buildDocument(effectName, version, values, definition);
    if (Outcome written = writeFileAtomically(path, contents); !written) {
        return fail("Failed to save preset: %s", path, written.failure());
    }
    log->logMessage(LogLevel::Info, "Preset saved: %s", path.c_str());
    return {};
}

Outcome PresetManager::loadPreset(const std::string& path,
                                  std::map<std::string, ParameterValue>& values,
                                  std::string& effectName, std::string& version) {
    // Cleared first, so a file that cannot be read leaves the map empty, as the header promises.
    values.clear();
    // Only regular files within the size limit: opening a FIFO or a device
    // named like a preset would block or read endlessly.
    std::string text;
    if (Outcome read = readBoundedFile(path, MAX_XML_BYTES, text); !read) {
        return refusePresetFile(path, read.failure());
    }
    return parsePreset(text, path, values, effectName, version);
}

Outcome PresetManager::parsePreset(const std::string& text, const std::string& path,
                                   std::map<std::string, ParameterValue>& values,
                                   std::string& effectName, std::string& version) {
    // Cleared again because parsePreset can also be called directly.
    values.clear();
    Logger* log = Logger::getInstance();
    pugi::xml_document doc;
    if (Outcome parsed = parseBoundedXml(text, doc); !parsed) {
        return refusePresetFile(path, parsed.failure());
    }

    const pugi::xml_node preset = doc.child("preset");
    if (!preset) {
        log->logMessage(LogLevel::Error, "Invalid preset file (no <preset> root): %s",
                        path.c_str());
        return Failure{"no <preset> root"};
    }

    // With no meta element both out-strings keep their incoming values; a missing effect or
    // version child sets that string to empty.
    if (const pugi::xml_node meta = preset.child("meta")) {
        effectName = meta.child("effect").text().get();
        version = meta.child("version").text().get();
    }

    // A missing <parameters> element yields no iterations, so the preset loads as an empty map and
    // still succeeds.
    for (const pugi::xml_node param : preset.child("parameters").children("param")) {
        const std::string name = param.attribute("name").value();
        if (name.empty()) {
            continue;
        }
        const std::string type = param.attribute("type").value();
        // Inside the loop this text hides the parameter of the same name.
        const std::string text = param.attribute("value").value();
        try {
            if (std::optional<ParameterValue> value = readValue(type, text)) {
                // A repeated name keeps its last readable value; an unknown type adds nothing.
                values[name] = *value;
            }
        } catch (const std::exception& e) {
            log->logMessage(LogLevel::Info, "Failed to parse preset param '%s': %s", name.c_str(),
                            e.what());
        }
    }

    log->logMessage(LogLevel::Info, "Preset loaded: %s (%zu parameters)", path.c_str(),
                    values.size());
    return {};
}

std::string PresetManager::getUserPresetDirectory(const std::string& effectName) {
    // An empty HOME would put the presets at the file-system root.
    const char* home = std::getenv("HOME");
    // Example: HOME=/home/u and effect "Blur" give "/home/u/.config/corvane/presets/Blur". The
    // effect name is used as given, without checks.
    const std::string base = (home != nullptr && home[0] != '\0') ? home : "/tmp";
    return base + "/.config/corvane/presets/" + effectName;
}

std::string PresetManager::getFactoryPresetDirectory(const std::string& bundleName) {
    return installedBundleResources(bundleName) + "/presets";
}

bool PresetManager::isValidPresetName(const std::string& name) {
    // The explicit length of 3 keeps the NUL in the searched set; built from the literal alone,
    // the string would end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && isValidUtf8(name);
}

std::string PresetManager::getCurrentTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    // localtime_r fills a caller-owned struct; the 19-character result fits the 32-byte buffer,
    // and either failure gives an empty string.
    if (::localtime_r(&now, &local) == nullptr ||
        std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &local) == 0) {
        return std::string();
    }
    return text;
}

std::string PresetManager::getTypeString(const std::string& definitionType) {
    const char* presetType = parameterTypeInfo(definitionType).presetType;
    // A type with no preset spelling is written under its definition type text.
    return presetType != nullptr ? presetType : definitionType;
}

std::vector<std::string> PresetManager::splitString(const std::string& text, char separator) {
    return splitText(text, separator);
}

bool PresetManager::fileExists(const std::string& path) {
    struct stat info {};
    // True for any entry that stat can reach, a directory or regular file included.
    return ::stat(path.c_str(), &info) == 0;
}

bool PresetManager::createDirectoryRecursive(const std::string& path) {
    std::string prefix;
    for (std::string::size_type i = 0; i < path.size(); ++i) {
        prefix += path[i];
        // mkdir runs at each slash and at the last character: "a/b/c" tries "a/", "a/b/" and
        // "a/b/c", and a leading "/" just fails.
        if (path[i] == '/' || i + 1 == path.size()) {
            // Existing parts fail harmlessly; the final check decides.
            ::mkdir(prefix.c_str(), 0755);
        }
    }
    // True as well when a regular file already sits at the path.
    return fileExists(path);
}

std::vector<std::string> PresetManager::listDirectory(const std::string& path) {
    std::vector<std::string> names;
    // Closed on every way out, a failed allocation in the loop included.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
    if (!dir) {
        return names;
    }
    // A null entry ends the loop both at the end of the directory and on a read error, with no
    // difference made.
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    return names;
}

bool PresetManager::endsWith(const std::string& text, const std::string& suffix) {
    // An empty suffix always matches.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
