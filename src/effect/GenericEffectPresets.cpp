// The preset controls of the panel: the two preset lists, save, load,
// factory load and delete, through the preset store.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "definition/FrameworkParameterNames.h"
#include "effect/BundleLocation.h"
#include "effect/GenericEffect.h"
#include "ofx/api/ofx_message.h"
#include "presets/PresetManager.h"
#include "util/Logger.h"
#include "util/Utf8.h"

using namespace FrameworkParameterNames;

namespace {

// The second fixed entry of the user list. handlePresetLoad finds no file at this entry, just as
// at the header, and falls back to the typed name.
const char kLoadDefaultsEntry[] = ">> Load Defaults <<";
// sizeof counts the terminating null, so the code subtracts 1 to get the four characters it strips
// and appends.
const char kPresetSuffix[] = ".xml";

// Fixed entries before the files: the user list has its header and "Load
// Defaults", the factory list only its header.
constexpr int kUserListFixedEntries = 2;
// Both counts turn a list index into a file index. User entry 2 and factory entry 1 each name
// files[0].
constexpr int kFactoryListFixedEntries = 1;

// The file that entry `index` of a list names, or null for a fixed entry or an
// index beyond the files.
const std::string* fileAtEntry(const std::vector<std::string>& files, int index, int fixedEntries) {
    // Checking index < fixedEntries first keeps a negative or fixed index away from the size_t
    // cast. With files {a, b} in the user list: 0 and 1 give null, 2 gives a, 3 gives b, and 4
    // gives null because 2 >= 2.
    if (index < fixedEntries || static_cast<std::size_t>(index - fixedEntries) >= files.size()) {
        return nullptr;
    }
    return &files[static_cast<std::size_t>(index - fixedEntries)];
}

// "Select from N preset(s)", or `empty` when there are none.
std::string listHeader(std::size_t count, const char* empty) {
    if (count == 0) {
        return empty;
    }
    char header[64];
    // At most 20 digits plus the fixed words fit in 64 bytes. A count of 1 gives "Select from 1
    // preset" and 3 gives "Select from 3 presets".
    std::snprintf(header, sizeof header, "Select from %zu preset%s", count, count == 1 ? "" : "s");
    return header;
}

std::string withoutSuffix(const std::string& name) {
    // The suffix is stripped once, from the end only. "warm.xml" becomes "warm", and
    // "warm.xml.xml" becomes "warm.xml".
    return PresetManager::endsWith(name, kPresetSuffix)
               ? name.substr(0, name.size() - (sizeof kPresetSuffix - 1))
               : name;
}

// Runs one preset handler so that nothing it meets reaches the host: an
// exception is logged and reported as a failure.
template <class Handler>
bool guarded(const char* handlerName, Handler&& handler) {
    // Only std::exception is caught here. Anything else thrown by the handler leaves this
    // function.
    try {
        return handler();
    } catch (const std::exception& error) {
        Logger::getInstance()->logMessage(LogLevel::Error, "%s failed: %s", handlerName,
                                          error.what());
        return false;
    }
}

// A typed name becomes one file name inside the preset directory and an
// entry of the host's list: anything that could lead out of the directory, or
// that is no text a host can show, is refused. Why, or empty when it is fine.
std::string nameRefusal(const std::string& name) {
    // An empty string means the name is accepted, so callers test the result with empty().
    if (PresetManager::isValidPresetName(name)) {
        return std::string();
    }
    // The name is escaped so that the message itself stays valid UTF-8 for the log and the host.
    return "Invalid preset name '" + escapeInvalidUtf8(name) +
           "' - a name must be UTF-8 text without '/' or '\\', and not '.' or '..'";
}

}  // namespace

// Both separators are accepted. For example, "a\b/Foo.xml" gives "Foo". The size >= 5 test keeps a
// bare ".xml" whole rather than leaving an empty name.
std::string GenericEffect::deriveBundleName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (name.size() >= 5 && PresetManager::endsWith(name, kPresetSuffix)) {
        name.erase(name.size() - 4);
    }
    return name;
}

std::string GenericEffect::userPresetDirectory() const {
    return PresetManager::getUserPresetDirectory(_definition.getName());
}

std::string GenericEffect::factoryPresetDirectory() const {
    // The bundle's resources directory takes priority. Only when BundleLocation has none does the
    // store pick the directory from the bundle name.
    const std::string resources = BundleLocation::resourcesDirectory();
    return resources.empty() ? PresetManager::getFactoryPresetDirectory(_bundleName)
                             : resources + "/presets";
}

// The result is sorted by byte order, so list entry fixedEntries + i always matches names[i] as
// stored by the refresh functions. Files without the suffix are never listed.
std::vector<std::string> GenericEffect::listPresetNames(const std::string& directory) {
    std::vector<std::string> names;
    for (const std::string& entry : PresetManager::listDirectory(directory)) {
        if (!PresetManager::endsWith(entry, kPresetSuffix)) {
            continue;
        }
        // OFX strings are UTF-8: a host cannot show any other name as an option.
        if (!isValidUtf8(entry)) {
            Logger::getInstance()->logMessage(LogLevel::Error,
                                              "Skipping preset file whose name is not UTF-8: %s",
                                              escapeInvalidUtf8(entry).c_str());
            continue;
        }
        names.push_back(withoutSuffix(entry));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Selecting 0 after the options are replaced leaves the list on its header, whatever was selected
// before.
void GenericEffect::fillChoice(OFX::ChoiceParam& list, const std::vector<std::string>& entries) {
    list.resetOptions();
    for (const std::string& entry : entries) {
        list.appendOption(entry);
    }
    list.setValue(0);
}

// A missing list is ignored and a host error is only logged, so selecting an entry never makes a
// preset action fail.
void GenericEffect::selectListEntry(const std::string& listName, int index) {
    OFX::ChoiceParam* list = findParamAs<OFX::ChoiceParam>(listName);
    if (list == nullptr) {
        return;
    }
    try {
        list->setValue(index);
    } catch (const std::exception& error) {
        Logger::getInstance()->logMessage(LogLevel::Error, "Failed to select entry %d of %s: %s",
                                          index, listName.c_str(), error.what());
    }
}

void GenericEffect::refreshPresetList() {
    // The mutex is recursive, so a refresh reached again on the same thread does not deadlock,
    // while refreshes on other threads wait for this one.
    std::lock_guard<std::recursive_mutex> refreshing(_presetListMutex);
    Logger* log = Logger::getInstance();
    const std::string directory = userPresetDirectory();
    const std::vector<std::string> names = listPresetNames(directory);
    log->logMessage(LogLevel::Info, "Found %zu presets in %s", names.size(), directory.c_str());

    OFX::ChoiceParam* list = nullptr;
    {
        // The file names are stored under the same lock the handlers copy them under. They are
        // stored even when the list is missing, and the host's options are set afterwards, outside
        // the lock.
        std::lock_guard<std::mutex> lock(_paramMutex);
        _presetFiles = names;
        list = dynamic_cast<OFX::ChoiceParam*>(paramLocked(PRESET_LIST));
    }
    if (list == nullptr) {
        log->logMessage(LogLevel::Error, "preset_list parameter not found");
        return;
    }
    // With names {a, b} the options become "Select from 2 presets", ">> Load Defaults <<", "a",
    // "b".
    std::vector<std::string> entries = {listHeader(names.size(), "(no presets found)"),
                                        kLoadDefaultsEntry};
    entries.insert(entries.end(), names.begin(), names.end());
    try {
        fillChoice(*list, entries);
    } catch (const std::exception& error) {
        log->logMessage(LogLevel::Error, "Failed to refresh preset_list: %s", error.what());
        return;
    }
    log->logMessage(LogLevel::Info, "Preset list refreshed: %zu presets found", names.size());
}

void GenericEffect::refreshFactoryPresetList() {
    std::lock_guard<std::recursive_mutex> refreshing(_presetListMutex);
    Logger* log = Logger::getInstance();
    const std::string directory = factoryPresetDirectory();
    const std::vector<std::string> names = listPresetNames(directory);
    log->logMessage(LogLevel::Info, "Found %zu factory presets in %s", names.size(),
                    directory.c_str());

    OFX::ChoiceParam* list = nullptr;
    {
        std::lock_guard<std::mutex> lock(_paramMutex);
        _factoryPresetFiles = names;
        list = dynamic_cast<OFX::ChoiceParam*>(paramLocked(FACTORY_PRESET_LIST));
    }
    if (list == nullptr) {
        log->logMessage(LogLevel::Error, "factory_preset_list parameter not found");
        return;
    }
    try {
        // With no files the list is hidden and its old options stay, but _factoryPresetFiles is
        // empty, so any index later resolves to no file.
        if (names.empty()) {
            list->setIsSecret(true);
            log->logMessage(LogLevel::Info, "No factory presets found - hiding dropdown");
            return;
        }
        list->setIsSecret(false);
        std::vector<std::string> entries = {listHeader(names.size(), "(no factory presets)")};
        entries.insert(entries.end(), names.begin(), names.end());
        fillChoice(*list, entries);
    } catch (const std::exception& error) {
        log->logMessage(LogLevel::Error, "Failed to refresh factory_preset_list: %s", error.what());
        return;
    }
    log->logMessage(LogLevel::Info, "Factory preset list refreshed: %zu presets found",
                    names.size());
}

bool GenericEffect::handlePresetSave() {
    return guarded("handlePresetSave", [this] {
        Logger* log = Logger::getInstance();
        // What the user must see goes to the log and to the host's message suite.
        const auto refuse = [this, log](const std::string& text) {
            log->logMessage(LogLevel::Error, "%s", text.c_str());
            sendMessage(kOfxMessageError, text);
            return false;
        };
        fetchParametersIfNone();
        OFX::StringParam* nameParam = findParamAs<OFX::StringParam>(PRESET_NAME);
        if (nameParam == nullptr) {
            return refuse("preset_name parameter not found");
        }
        std::string name = nameParam->getValue();
        if (name.empty()) {
            return refuse("No preset name specified - enter a name in 'Preset Name' field");
        }
        // The suffix is stripped before validation, so typing "warm.xml" saves warm.xml rather
        // than warm.xml.xml.
        name = withoutSuffix(name);
        if (const std::string refusal = nameRefusal(name); !refusal.empty()) {
            return refuse(refusal);
        }
        const std::string path = userPresetDirectory() + "/" + name + kPresetSuffix;
        log->logMessage(LogLevel::Info, "Saving preset to: %s", path.c_str());

        const std::map<std::string, ParameterValue> values = collectAllParameterValues();
        const Outcome saved = PresetManager::savePreset(
            path, _definition.getName(), _definition.getVersion(), values, _definition);
        if (!saved) {
            // The store has logged the failure and its reason.
            sendMessage(kOfxMessageError, "Failed to save preset '" + name +
                                              "': " + escapeInvalidUtf8(saved.failure().message));
            return false;
        }
        // The list is re-read from disk so the new file gets its index. If the files are {a,
        // warm}, "warm" is at position 1 and list entry 3 is selected.
        refreshPresetList();
        int position = -1;
        {
            std::lock_guard<std::mutex> lock(_paramMutex);
            const auto found = std::find(_presetFiles.begin(), _presetFiles.end(), name);
            if (found != _presetFiles.end()) {
                position = static_cast<int>(found - _presetFiles.begin());
            }
        }
        if (position >= 0) {
            const int index = position + kUserListFixedEntries;
            selectListEntry(PRESET_LIST, index);
            log->logMessage(LogLevel::Info, "Selected saved preset '%s' at index %d", name.c_str(),
                            index);
        }
        // Setting the factory list back to its header matters because handlePresetDelete refuses
        // to act while the factory list shows a file.
        selectListEntry(FACTORY_PRESET_LIST, 0);
        return true;
    });
}

// The dropdown selection wins. The typed name is used only when the dropdown is on a fixed entry
// or past the known files.
bool GenericEffect::handlePresetLoad() {
    return guarded("handlePresetLoad", [this] {
        Logger* log = Logger::getInstance();
        fetchParametersIfNone();
        OFX::ChoiceParam* list = nullptr;
        OFX::StringParam* nameParam = nullptr;
        std::vector<std::string> files;
        {
            std::lock_guard<std::mutex> lock(_paramMutex);
            list = dynamic_cast<OFX::ChoiceParam*>(paramLocked(PRESET_LIST));
            nameParam = dynamic_cast<OFX::StringParam*>(paramLocked(PRESET_NAME));
            // The file names are copied under the lock, so a concurrent refresh cannot change them
            // between reading the index and looking it up.
            files = _presetFiles;
        }
        std::string name;
        if (list != nullptr) {
            const int index = list->getValue();
            if (const std::string* file = fileAtEntry(files, index, kUserListFixedEntries)) {
                name = *file;
                log->logMessage(LogLevel::Info, "Loading preset from dropdown: %s (index %d)",
                                name.c_str(), index);
            }
        }
        if (name.empty() && nameParam != nullptr) {
            name = nameParam->getValue();
        }
        if (name.empty()) {
            log->logMessage(LogLevel::Error,
                            "No preset selected - choose from dropdown or enter name");
            return false;
        }
        // Names from the dropdown pass the same check as typed ones before any path is built.
        name = withoutSuffix(name);
        if (const std::string refusal = nameRefusal(name); !refusal.empty()) {
            log->logMessage(LogLevel::Error, "%s", refusal.c_str());
            return false;
        }
        const std::string path = userPresetDirectory() + "/" + name + kPresetSuffix;
        log->logMessage(LogLevel::Info, "Loading preset from: %s", path.c_str());

        std::map<std::string, ParameterValue> values;
        std::string effectName;
        std::string version;
        // The store has logged why a file did not load; an empty preset has
        // nothing to apply either.
        if (!PresetManager::loadPreset(path, values, effectName, version) || values.empty()) {
            log->logMessage(LogLevel::Error, "Failed to load preset or preset is empty: %s",
                            path.c_str());
            return false;
        }
        // A preset made for another effect is still applied. The mismatch is only logged.
        if (effectName != _definition.getName()) {
            log->logMessage(
                LogLevel::Info,
                "Preset was created for '%s' but loading into '%s' - some parameters may not apply",
                effectName.c_str(), _definition.getName().c_str());
        }
        // The count logged below is of the values read from the file, not of those that survive
        // checkPresetValues.
        applyParameterValues(checkPresetValues(values));
        // The factory list goes back to its header so it does not show a preset other than the one
        // just applied.
        selectListEntry(FACTORY_PRESET_LIST, 0);
        log->logMessage(LogLevel::Info, "Preset loaded: %s (%zu parameters applied)", path.c_str(),
                        values.size());
        return true;
    });
}

bool GenericEffect::handleFactoryPresetLoad() {
    return guarded("handleFactoryPresetLoad", [this] {
        Logger* log = Logger::getInstance();
        fetchParametersIfNone();
        OFX::ChoiceParam* list = nullptr;
        std::vector<std::string> files;
        {
            std::lock_guard<std::mutex> lock(_paramMutex);
            list = dynamic_cast<OFX::ChoiceParam*>(paramLocked(FACTORY_PRESET_LIST));
            files = _factoryPresetFiles;
        }
        if (list == nullptr) {
            log->logMessage(LogLevel::Error, "factory_preset_list parameter not found");
            return false;
        }
        const int index = list->getValue();
        // Entry 0 is the header. Selecting it is not an error, but no preset is applied.
        if (index == 0) {
            log->logMessage(LogLevel::Debug, "Factory preset placeholder selected - no action");
            return false;
        }
        // Entry 1 names _factoryPresetFiles[0]. If the stored names changed since the list was
        // filled, an index past them is refused here.
        const std::string* file = fileAtEntry(files, index, kFactoryListFixedEntries);
        if (file == nullptr) {
            log->logMessage(LogLevel::Error, "Invalid factory preset index: %d", index);
            return false;
        }
        const std::string& name = *file;
        const std::string path = factoryPresetDirectory() + "/" + name + kPresetSuffix;
        log->logMessage(LogLevel::Info, "Loading factory preset: %s", path.c_str());

        std::map<std::string, ParameterValue> values;
        std::string effectName;
        std::string version;
        if (!PresetManager::loadPreset(path, values, effectName, version) || values.empty()) {
            log->logMessage(LogLevel::Error, "Failed to load factory preset or preset is empty");
            return false;
        }
        applyParameterValues(checkPresetValues(values));
        // The user list goes back to its header, which also leaves delete with no user preset
        // selected.
        selectListEntry(PRESET_LIST, 0);
        log->logMessage(LogLevel::Info, "Factory preset loaded: %s (%zu parameters applied)",
                        name.c_str(), values.size());
        return true;
    });
}

bool GenericEffect::handlePresetDelete() {
    return guarded("handlePresetDelete", [this] {
        Logger* log = Logger::getInstance();
        fetchParametersIfNone();
        OFX::ChoiceParam* factoryList = nullptr;
        OFX::ChoiceParam* list = nullptr;
        std::vector<std::string> files;
        {
            std::lock_guard<std::mutex> lock(_paramMutex);
            factoryList = dynamic_cast<OFX::ChoiceParam*>(paramLocked(FACTORY_PRESET_LIST));
            list = dynamic_cast<OFX::ChoiceParam*>(paramLocked(PRESET_LIST));
            files = _presetFiles;
        }
        // A delete runs only while the factory list is on its header, so a factory selection never
        // leads to removing a user file.
        if (factoryList != nullptr && factoryList->getValue() > 0) {
            log->logMessage(LogLevel::Info,
                            "Cannot delete factory presets - select a user preset to delete");
            return false;
        }
        if (list == nullptr) {
            log->logMessage(LogLevel::Error, "preset_list parameter not found");
            return false;
        }
        const int index = list->getValue();
        const std::string* file = fileAtEntry(files, index, kUserListFixedEntries);
        if (file == nullptr) {
            log->logMessage(
                LogLevel::Error,
                "No user preset selected - choose a preset from 'My Presets' dropdown first");
            return false;
        }
        const std::string& name = *file;
        const std::string path = userPresetDirectory() + "/" + name + kPresetSuffix;
        // std::remove reports failure as nonzero. The list is refreshed only after a file has
        // actually gone.
        if (std::remove(path.c_str()) != 0) {
            log->logMessage(LogLevel::Error, "Failed to delete preset: %s", path.c_str());
            return false;
        }
        log->logMessage(LogLevel::Info, "Deleted preset: %s", name.c_str());
        refreshPresetList();
        return true;
    });
}
