/*
 * Implements the loading entry point of the effect definition and its lookup helpers.
 * parseFromEmbeddedXML clears all state, then parses size-bounded text into an owned pugixml
 * document and finds the effect element. It then runs the section parsers in a fixed order inside
 * one try block. Any DefinitionError or other std::exception becomes a logged failure, recorded by
 * fail for the lastError accessors. The queries read the filled vectors: getParameter goes through
 * the name-to-index map, and the kernel queries filter the flat kernel list by platform. Static
 * helpers map mode keywords to kernel codes and cut kernel file extensions.
 */
#include "definition/XMLEffectDefinition.h"

#include <pugixml.hpp>

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "definition/DefinitionError.h"
#include "util/BoundedXml.h"
#include "util/Logger.h"

// Only logs; every field takes its member initializer.
XMLEffectDefinition::XMLEffectDefinition() {
    Logger::getInstance()->logMessage(LogLevel::Info,
                                      "XMLEffectDefinition default constructor (for embedded XML)");
}

// Out of line: pugi::xml_document is complete only here.
XMLEffectDefinition::~XMLEffectDefinition() = default;

// Each field returns to its member initializer, so a second load starts empty instead of appending
// to the first load's vectors. A success therefore leaves lastError empty. Resetting _document
// also frees the previous tree.
void XMLEffectDefinition::reset() {
    _document.reset();
    _name.clear();
    _category.clear();
    _description.clear();
    _version.clear();
    _debugLevel.clear();
    _supportsTimeline = false;
    _supportsMatte = false;
    _inputs.clear();
    _resources.clear();
    _parameters.clear();
    _parameterIndex.clear();
    _uiGroups.clear();
    _kernels.clear();
    _identityConditions.clear();
    _pipelines.clear();
    _effectExecutions.clear();
    _overlays.clear();
    _overlayCoordSystem = OverlayCoordSystem::uv;
    _lastError.clear();
    _lastErrorOffset = -1;
    _lastErrorWhere.clear();
}

// Callers that omit offset and where record -1 and an empty text.
void XMLEffectDefinition::fail(const std::string& message, std::ptrdiff_t offset,
                               const std::string& where) {
    _lastError = message;
    _lastErrorOffset = offset;
    _lastErrorWhere = where;
}

bool XMLEffectDefinition::parseFromEmbeddedXML(const char* text) {
    reset();
    Logger* log = Logger::getInstance();
    log->logMessage(LogLevel::Info, "Parsing XML from embedded string");
    // Checked before strnlen, which must not be given null.
    if (text == nullptr) {
        log->logMessage(LogLevel::Error, "Embedded XML content is null");
        fail("Embedded XML content is null");
        return false;
    }

    // The new tree is owned by the definition until the next reset.
    _document = std::make_unique<pugi::xml_document>();
    // One byte past the limit is enough to refuse an oversized text.
    const std::string_view bounded(text, ::strnlen(text, MAX_XML_BYTES + 1));
    // A refusal from the bounded parser carries a message and an offset but no where text.
    if (const Outcome parsed = parseBoundedXml(bounded, *_document); !parsed) {
        const Failure& refusal = parsed.failure();
        log->logMessage(LogLevel::Error, "Failed to parse embedded XML: %s",
                        refusal.message.c_str());
        fail(refusal.message, refusal.offset);
        return false;
    }

    // Only the document's top-level children are searched, so a root with any other name fails
    // with offset -1.
    const pugi::xml_node effect = _document->child("effect");
    if (!effect) {
        log->logMessage(LogLevel::Error, "Embedded XML does not contain an effect element");
        fail("Embedded XML does not contain an effect element");
        return false;
    }

    try {
        // Metadata runs first because a missing name or category should fail before any section is
        // read.
        parseMetadata(effect);
        if (const pugi::xml_node inputs = effect.child("inputs")) {
            parseInputs(inputs);
        }
        if (const pugi::xml_node resources = effect.child("resources")) {
            parseResources(resources);
        }
        // Parameters come first whatever the document order: the later
        // sections check their references against them.
        if (const pugi::xml_node parameters = effect.child("parameters")) {
            parseParameters(parameters);
        }
        if (const pugi::xml_node ui = effect.child("ui")) {
            parseUI(ui);
        }
        const pugi::xml_node pipeline = effect.child("pipeline");
        if (!pipeline) {
            // The effect node is passed so the reported offset points at the effect element.
            throw DefinitionError("Effect must have a <pipeline> section with <process> children",
                                  effect);
        }
        parsePipeline(pipeline);
        log->logMessage(LogLevel::Info, "Parsed %zu processes from <pipeline> section",
                        _pipelines.size());
        if (const pugi::xml_node conditions = effect.child("identity_conditions")) {
            parseIdentityConditions(conditions);
        }
        if (const pugi::xml_node overlays = effect.child("overlays")) {
            parseOverlays(overlays);
        }
    } catch (const DefinitionError& e) {
        log->logMessage(LogLevel::Error, "Failed to parse embedded XML: %s", e.what());
        fail(e.what(), e.offset(), e.where());
        return false;
    } catch (const std::exception& e) {
        log->logMessage(LogLevel::Error, "Failed to parse embedded XML: %s", e.what());
        fail(e.what());
        return false;
    }

    log->logMessage(LogLevel::Info, "Embedded XML parsed successfully: effect '%s'", _name.c_str());
    log->logMessage(LogLevel::Info, "Debug level from embedded XML: %s", _debugLevel.c_str());
    return true;
}

const XMLEffectDefinition::ParameterDef& XMLEffectDefinition::getParameter(
    const std::string& name) const {
    // _parameterIndex holds positions in _parameters, so the reference points into that vector.
    const auto found = _parameterIndex.find(name);
    if (found == _parameterIndex.end()) {
        throw std::out_of_range("Parameter not found: " + name);
    }
    return _parameters[found->second];
}

std::vector<XMLEffectDefinition::KernelDef> XMLEffectDefinition::getKernelsForPlatform(
    const std::string& platform) const {
    std::vector<KernelDef> kernels;
    // The match is exact and case-sensitive: "CUDA" selects nothing when the kernels say "cuda".
    // Matching kernels are returned as copies.
    for (const KernelDef& kernel : _kernels) {
        if (kernel.platform == platform) {
            kernels.push_back(kernel);
        }
    }
    return kernels;
}

int XMLEffectDefinition::getTotalPasses(const std::string& platform) const {
    const std::vector<KernelDef> kernels = getKernelsForPlatform(platform);
    int passes = 0;
    for (const KernelDef& kernel : kernels) {
        // The execution counts are summed; kernels with 1 and 3 executions give 4 passes. Each
        // call also writes a Debug log line.
        passes += kernel.executions;
    }
    Logger::getInstance()->logMessage(LogLevel::Debug,
                                      "Effect '%s' on %s: %d total passes across %zu kernels",
                                      _name.c_str(), platform.c_str(), passes, kernels.size());
    return passes;
}

int XMLEffectDefinition::getTotalKernels(const std::string& platform) const {
    return static_cast<int>(getKernelsForPlatform(platform).size());
}

std::string XMLEffectDefinition::kernelStem(const std::string& file) {
    // find locates the first occurrence anywhere in the name, and erase drops everything after it.
    // So "blur.cuda.cu" gives "blur", "x.cuh" gives "x", and "a.metal" is cut only by the second
    // extension.
    std::string stem = file;
    for (const char* extension : {".cu", ".metal"}) {
        const std::size_t found = stem.find(extension);
        if (found != std::string::npos) {
            stem.erase(found);
        }
    }
    return stem;
}

int XMLEffectDefinition::borderModeToInt(const std::string& mode) {
    // Comparisons are exact, so "Repeat" or "" gives 0.
    if (mode == "repeat") {
        return 1;
    }
    if (mode == "mirror") {
        return 2;
    }
    if (mode == "black") {
        return 3;
    }
    return 0;
}

int XMLEffectDefinition::noInputModeToInt(const std::string& mode) {
    // Matching is case-sensitive, so "Black" falls through to 2, the same code as white.
    if (mode == "error") {
        return 0;
    }
    if (mode == "black") {
        return 1;
    }
    if (mode == "transparent") {
        return 3;
    }
    // "white" and every unknown mode.
    return 2;
}
