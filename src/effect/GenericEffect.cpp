/*
 * Builds the effect instance from the embedded definition, fetches and reads its host parameters,
 * and routes the preset and documentation controls. The constructor parses the definition,
 * configures the logger and fetches the clips into `_clips`. Parameter handles are fetched later
 * into `_params` through fetchParamOfKind, which maps a kind to the matching typed fetch. Readers
 * look handles up with paramLocked while holding `_paramMutex`. changedParam first makes sure
 * handles exist, then sends the preset and documentation controls to their handlers and everything
 * else to the base class.
 */
#include "effect/GenericEffect.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "definition/EmbeddedXml.h"
#include "definition/FrameworkParameterNames.h"
#include "definition/ParameterTypes.h"
#include "effect/BundleLocation.h"
#include "gpu/Devices.h"
#include "util/Logger.h"
#include "util/PluginFolder.h"

using namespace FrameworkParameterNames;

namespace {

// Pairs a host parameter name with the kind it is fetched as.
struct FrameworkParam {
    const char* name;
    HostParamKind kind;
};

// The preset section's parameters, created outside the definition, in fetch
// order, with the kind each is fetched as.
constexpr FrameworkParam kFrameworkParams[] = {
    {PRESET_LIST, HostParamKind::Choice},       {FACTORY_PRESET_LIST, HostParamKind::Choice},
    {PRESET_NAME, HostParamKind::String},       {LOAD_PRESET, HostParamKind::PushButton},
    {DELETE_PRESET, HostParamKind::PushButton}, {SAVE_PRESET, HostParamKind::PushButton},
};

}  // namespace

// Only a definition that does not parse makes construction throw. The back-end starts as the CPU
// device until a render chooses another.
GenericEffect::GenericEffect(OfxImageEffectHandle handle, const std::string& definitionPath)
    : OFX::ImageEffect(handle),
      _bundleName(deriveBundleName(definitionPath)),
      _device(&gpu::cpuDevice()) {
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Debug, "GenericEffect constructor: %s", definitionPath.c_str());
    if (!_definition.parseFromEmbeddedXML(EMBEDDED_XML)) {
        throw std::runtime_error("Failed to parse embedded XML");
    }
    log->logMessage(LogLevel::Info, "Loaded XML from embedded binary (release build)");

    const std::string debugLevel = _definition.getDebugLevel();
    // "none" leaves the logger's level unchanged; any other text is passed on as the level.
    if (debugLevel != "none") {
        log->setDebugLevel(debugLevel);
    }
    log->setEffectName(_definition.getName());
    log->logMessage(LogLevel::Debug, "XML debug level: %s", debugLevel.c_str());

    // A clip the host lacks is logged and left out; the instance still works.
    int fetched = 0;
    // The outer catch only logs, so nothing thrown while fetching clips stops construction.
    try {
        for (const XMLEffectDefinition::InputDef& input : _definition.getInputs()) {
            try {
                OFX::Clip* clip = fetchClip(input.name);
                ++fetched;
                // The lock covers only the map insert; fetchClip runs without it.
                std::lock_guard<std::mutex> lock(_paramMutex);
                _clips[input.name] = clip;
            } catch (const std::exception& error) {
                log->logMessage(LogLevel::Error, "Failed to fetch clip %s: %s", input.name.c_str(),
                                error.what());
            }
        }
        try {
            OFX::Clip* output = fetchClip("Output");
            ++fetched;
            std::lock_guard<std::mutex> lock(_paramMutex);
            // Stored under lower-case "output" although the host clip is named "Output".
            _clips["output"] = output;
        } catch (const std::exception& error) {
            log->logMessage(LogLevel::Error, "Failed to fetch output clip: %s", error.what());
        }
        log->logMessage(LogLevel::Debug, "GenericEffect constructor completed: %d clips fetched",
                        fetched);
    } catch (const std::exception& error) {
        log->logMessage(LogLevel::Error, "GenericEffect constructor error: %s", error.what());
    }
}

// Takes no lock itself and returns null for an unknown name.
OFX::Param* GenericEffect::paramLocked(const std::string& name) const {
    const auto found = _params.find(name);
    return found == _params.end() ? nullptr : found->second;
}

// An empty map means nothing was fetched yet, or every fetch failed; in either case the next
// fetchParametersIfNone tries again.
bool GenericEffect::hasParams() {
    std::lock_guard<std::mutex> lock(_paramMutex);
    return !_params.empty();
}

void GenericEffect::fetchParametersIfNone() {
    if (!hasParams()) {
        fetchParametersLazily();
    }
}

OFX::Param* GenericEffect::fetchParamOfKind(HostParamKind kind, const std::string& name) {
    switch (kind) {
        case HostParamKind::Double:
            return fetchDoubleParam(name);
        case HostParamKind::Int:
            return fetchIntParam(name);
        case HostParamKind::Boolean:
            return fetchBooleanParam(name);
        case HostParamKind::Choice:
            return fetchChoiceParam(name);
        case HostParamKind::RGB:
            return fetchRGBParam(name);
        case HostParamKind::RGBA:
            return fetchRGBAParam(name);
        case HostParamKind::Double2D:
            return fetchDouble2DParam(name);
        case HostParamKind::Double3D:
            return fetchDouble3DParam(name);
        case HostParamKind::String:
            return fetchStringParam(name);
        case HostParamKind::PushButton:
            return fetchPushButtonParam(name);
        case HostParamKind::None:
            break;
    }
    return nullptr;
}

// Holds `_paramMutex` for the whole fetch, so readers wait until every handle is stored. Calling
// it again overwrites handles by name.
void GenericEffect::fetchParametersLazily() {
    Logger* log = Logger::getInstance();
    std::lock_guard<std::mutex> lock(_paramMutex);
    log->logMessage(LogLevel::Debug, "Fetching parameters lazily");

    for (const XMLEffectDefinition::ParameterDef& def : _definition.getParameters()) {
        const ParameterTypeInfo& type = parameterTypeInfo(def.type);
        try {
            // A null result means the type's kind is None, which has no host parameter, so it is
            // logged as unsupported.
            if (OFX::Param* param = fetchParamOfKind(type.fetchedAs, def.name)) {
                _params[def.name] = param;
            } else {
                log->logMessage(LogLevel::Error, "Unsupported parameter type: %s",
                                def.type.c_str());
            }
        } catch (const std::exception& error) {
            log->logMessage(LogLevel::Error, "Failed to fetch %s param %s: %s", type.fetchName,
                            def.name.c_str(), error.what());
        }
    }

    // The preset section is created outside the definition. It has no
    // "load_preset", so that fetch fails and is logged every time.
    for (const FrameworkParam& framework : kFrameworkParams) {
        try {
            // A fetch that throws leaves the name out of `_params`.
            _params[framework.name] = fetchParamOfKind(framework.kind, framework.name);
        } catch (const std::exception& error) {
            log->logMessage(LogLevel::Error, "Failed to fetch %s: %s", framework.name,
                            error.what());
        }
    }
    // The count covers definition and preset-section handles together.
    log->logMessage(LogLevel::Debug, "Fetched %d parameters (including framework params)",
                    static_cast<int>(_params.size()));
}

// The lock is held only for the lookup and released before the host is asked for the value. A
// missing handle, a type not read at render, or an empty read all give a default ParameterValue.
ParameterValue GenericEffect::getParameterValue(const std::string& name, double time) {
    OFX::Param* param = nullptr;
    {
        std::lock_guard<std::mutex> lock(_paramMutex);
        param = paramLocked(name);
    }
    if (param == nullptr) {
        Logger::getInstance()->logMessage(LogLevel::Error, "Parameter %s not found", name.c_str());
        return ParameterValue();
    }
    const XMLEffectDefinition::ParameterDef& def = _definition.getParameter(name);
    std::optional<ParameterValue> value;
    if (parameterTypeInfo(def.type).readAtRender) {
        value = readValue(def, *param, time);
    }
    if (!value) {
        Logger::getInstance()->logMessage(LogLevel::Error, "Unsupported parameter type: %s",
                                          def.type.c_str());
        return ParameterValue();
    }
    return *value;
}

// Holds the lock through the read. An integer handle is read directly and a double one is
// converted through ParameterValue::asInt. Any other handle, a missing name, or a value below 1
// all give 1; for example, an integer value of -3 returns 1.
int GenericEffect::getIntParameter(const std::string& name, double time) {
    Logger* log = Logger::getInstance();
    std::lock_guard<std::mutex> lock(_paramMutex);
    OFX::Param* param = paramLocked(name);
    if (param == nullptr) {
        log->logMessage(LogLevel::Error,
                        "Dynamic execution parameter not found: %s, defaulting to 1", name.c_str());
        return 1;
    }
    int value = 0;
    if (const auto* integer = dynamic_cast<const OFX::IntParam*>(param)) {
        value = integer->getValueAtTime(time);
    } else if (const auto* real = dynamic_cast<const OFX::DoubleParam*>(param)) {
        const double number = real->getValueAtTime(time);
        value = ParameterValue(number).asInt();
        log->logMessage(LogLevel::Debug,
                        "Parameter %s is double/float (%.2f), converting to int (%d)", name.c_str(),
                        number, value);
    } else {
        log->logMessage(LogLevel::Error,
                        "Parameter %s is not int/float/double type, defaulting to 1", name.c_str());
        return 1;
    }
    if (value < 1) {
        log->logMessage(LogLevel::Debug, "Parameter %s has value %d < 1, clamping to 1",
                        name.c_str(), value);
        return 1;
    }
    return value;
}

// Fetches handles first so preset controls work even before the first render. In the factory list,
// index 0 is the placeholder and 1 or more is a preset. In the user list, 0 is the placeholder, 1
// is Load Defaults and 2 or more is a saved preset.
void GenericEffect::changedParam(const OFX::InstanceChangedArgs& args,
                                 const std::string& paramName) {
    Logger* log = Logger::getInstance();
    fetchParametersIfNone();

    if (paramName == FACTORY_PRESET_LIST) {
        const int index = selectedIndex(paramName);
        if (index >= 1) {
            log->logMessage(LogLevel::Info,
                            "Factory preset dropdown changed to index %d - auto-loading", index);
            handleFactoryPresetLoad();
        }
    } else if (paramName == PRESET_LIST) {
        const int index = selectedIndex(paramName);
        if (index == 1) {
            log->logMessage(LogLevel::Info, "Load Defaults selected - resetting to XML defaults");
            loadDefaultValues();
            // After the defaults are applied, the factory list is set back to its placeholder
            // entry.
            selectListEntry(FACTORY_PRESET_LIST, 0);
        } else if (index >= 2) {
            log->logMessage(LogLevel::Info, "Preset dropdown changed to index %d - auto-loading",
                            index);
            handlePresetLoad();
        }
    } else if (paramName == SAVE_PRESET) {
        log->logMessage(LogLevel::Info, "Save Preset button clicked!");
        handlePresetSave();
    } else if (paramName == LOAD_PRESET) {
        log->logMessage(LogLevel::Info, "Load Preset button clicked!");
        handlePresetLoad();
    } else if (paramName == DELETE_PRESET) {
        log->logMessage(LogLevel::Info, "Delete Preset button clicked!");
        handlePresetDelete();
    } else if (paramName == REFRESH_PRESETS) {
        log->logMessage(LogLevel::Info, "Refresh Presets button clicked!");
        refreshPresetList();
    } else if (paramName == TUTORIALS_BUTTON) {
        openDocumentation();
    } else {
        // Every other parameter goes to the base class.
        OFX::ImageEffect::changedParam(args, paramName);
    }
}

// Fetches the list from the host each time instead of using `_params`, so it works before the lazy
// fetch. Any failure reads as the placeholder.
int GenericEffect::selectedIndex(const std::string& listName) {
    try {
        return fetchChoiceParam(listName)->getValue();
    } catch (const std::exception& error) {
        Logger::getInstance()->logMessage(LogLevel::Error, "Failed to read %s: %s",
                                          listName.c_str(), error.what());
        return 0;  // the placeholder entry: nothing to do
    }
}

void GenericEffect::setDocumentationOpener(DocumentationOpener opener) {
    _documentationOpener = std::move(opener);
}

// Prefers the resources folder of the loaded bundle. When that is empty it falls back to the
// installed bundle's resources, found by `_bundleName`.
std::string GenericEffect::documentationAddress() const {
    std::string resources = BundleLocation::resourcesDirectory();
    if (resources.empty()) {
        resources = installedBundleResources(_bundleName);
    }
    return DocumentationOpener::fileAddress(resources + "/doc/index.html");
}

// On success the address is logged at Info; on failure the log names both the program and the
// address.
void GenericEffect::openDocumentation() {
    const std::string address = documentationAddress();
    Logger* log = Logger::getInstance();
    if (_documentationOpener.open(address)) {
        log->logMessage(LogLevel::Info, "Opening documentation: %s", address.c_str());
    } else {
        log->logMessage(LogLevel::Error, "Failed to start %s for %s",
                        _documentationOpener.program().c_str(), address.c_str());
    }
}
