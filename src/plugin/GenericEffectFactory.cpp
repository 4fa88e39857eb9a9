/*
 * Builds the factory of the single effect from the embedded definition. The constructor parses and
 * registers the definition; unload releases it and load parses it again. describe and
 * describeInContext turn the definition into the host's descriptor, and createInstance makes one
 * GenericEffect for each instance. describeInContext defines the clips, then the controls page,
 * the preset section, the definition's parameters and groups, and finally the global blend; it
 * logs any failure and rethrows it.
 */
#include "plugin/GenericEffectFactory.h"

#include <iostream>
#include <stdexcept>
#include <utility>

#include "definition/EffectVersion.h"
#include "definition/EmbeddedXml.h"
#include "effect/GenericEffect.h"
#include "gpu/Devices.h"
#include "overlays/OverlayRegistration.h"
#include "plugin/EffectDefinitionRegistry.h"
#include "plugin/FrameworkParameters.h"
#include "plugin/XMLInputManager.h"
#include "plugin/XMLParameterManager.h"
#include "util/Logger.h"

// The base class takes the identifier and the version major and minor of the embedded definition;
// the identifier is computed again and kept at the end of the body.
GenericEffectFactory::GenericEffectFactory(const std::string& xmlPath,
                                           const std::string& identifierPrefix)
    : PluginFactoryHelper(generatePluginIdentifier(xmlPath, identifierPrefix),
                          effectVersionOf(EMBEDDED_XML).major, effectVersionOf(EMBEDDED_XML).minor),
      _xmlFilePath(xmlPath) {
    Logger* log = Logger::getInstance();
    log->logMessage("GenericEffectFactory::constructor started");
    // A parse failure throws from here, so construction fails and nothing is registered.
    loadDefinition();
    _pluginIdentifier = generatePluginIdentifier(xmlPath, identifierPrefix);
    log->logMessage("GenericEffectFactory::constructor finishing");
}

void GenericEffectFactory::loadDefinition() {
    Logger* log = Logger::getInstance();
    auto definition = std::make_unique<XMLEffectDefinition>();
    if (!definition->parseFromEmbeddedXML(EMBEDDED_XML)) {
        // The parser has logged the cause.
        throw std::runtime_error("Failed to parse embedded XML");
    }
    log->logMessage(LogLevel::Info, "Loaded XML from embedded binary (release build)");

    const std::string debugLevel = definition->getDebugLevel();
    // An empty level or "none" leaves the logger's level unchanged; any other value replaces it.
    if (!debugLevel.empty() && debugLevel != "none") {
        log->setDebugLevel(debugLevel);
        log->logMessage(LogLevel::Info, "Debug level set from XML: %s", debugLevel.c_str());
    }

    const std::string name = definition->getName();
    _definition = std::move(definition);
    // The registry stores a pointer into _definition, so the entry stays valid until unload resets
    // it.
    EffectDefinitionRegistry::registerDefinition(name, _definition.get());
    log->logMessage(LogLevel::Debug,
                    "Registered XML definition for '%s' with EffectDefinitionRegistry",
                    name.c_str());
}

void GenericEffectFactory::load() {
    // Parses only after an unload, so a repeated load neither parses nor registers twice.
    if (!_definition) {
        loadDefinition();
    }
}

void GenericEffectFactory::unload() {
    if (!_definition) {
        return;
    }
    const std::string name = _definition->getName();
    // The entry is removed before the reset, so the registry never holds the freed pointer.
    EffectDefinitionRegistry::unregisterDefinition(name, _definition.get());
    _definition.reset();
    Logger::getInstance()->logMessage(LogLevel::Info, "Released the definition of '%s' at unload",
                                      name.c_str());
}

const XMLEffectDefinition& GenericEffectFactory::definition() const {
    if (!_definition) {
        throw std::runtime_error("The effect definition is not loaded: load the plug-in first");
    }
    return *_definition;
}

void GenericEffectFactory::describe(OFX::ImageEffectDescriptor& desc) {
    Logger* log = Logger::getInstance();
    const XMLEffectDefinition& definition = this->definition();
    const std::string name = definition.getName();
    // At the Error level so that it is written whatever the level.
    log->logMessage(LogLevel::Error, "🔵 GenericEffectFactory::describe called for '%s'",
                    name.c_str());
    log->logMessage("  Plugin identifier: %s", _pluginIdentifier.c_str());
    log->logMessage("  Effect name from XML: %s", name.c_str());

    // Basic properties first, then the definition's description, category and label, then GPU
    // flags and the overlay interact built from the definition.
    setupBasicProperties(desc);
    desc.setPluginDescription(definition.getDescription());
    desc.setPluginGrouping(definition.getCategory());
    desc.setLabel(name);
    setupGpuSupport(desc);
    gpu::warmUpCudaContext();
    OFX::registerOverlayInteract(desc, definition);

    log->logMessage(LogLevel::Info, "GenericEffectFactory::describe completed successfully");
}

void GenericEffectFactory::describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum) {
    // Every context gets the same clips and parameters.
    Logger* log = Logger::getInstance();
    log->logMessage("GenericEffectFactory::describeInContext called");
    const XMLEffectDefinition& definition = this->definition();
    // Any std::exception in this block is logged and rethrown to the caller.
    try {
        const XMLInputManager inputs;
        XMLInputManager::BorderModeMap borderModes;
        // When the definition's inputs cannot be created, fixed fallback clips are defined
        // instead.
        if (inputs.createInputs(definition, desc, borderModes)) {
            log->logMessage(LogLevel::Info, "✓ XML clips created successfully!");
        } else {
            log->logMessage("XML clips failed, falling back to manual clips");
            inputs.createFallbackClips(desc);
            log->logMessage("✓ Fallback manual clips created");
        }

        const XMLParameterManager params;
        XMLParameterManager::PageMap pages;
        // The controls page is put in the map first, so createParameters adds no "Main" page and
        // organizeUI attaches the groups to this page.
        const std::string pageName = FrameworkParameters::controlsPageName(definition);
        pages[pageName] = &params.createPage(pageName, desc);

        // Definition order is presets, then the effect's own parameters and groups, then the
        // global blend.
        FrameworkParameters::definePresetSection(desc);
        log->logMessage(LogLevel::Info, "✓ Presets & Help section added (hardcoded)");

        // A false return from either manager becomes an exception, which the catch below logs and
        // rethrows.
        if (!params.createParameters(definition, desc, pages)) {
            throw std::runtime_error("Failed to create parameters from XML");
        }
        if (!params.organizeUI(definition, desc, pages)) {
            throw std::runtime_error("Failed to organize UI from XML");
        }
        log->logMessage(LogLevel::Info, "✓ XML effect parameters (middle section) added");

        FrameworkParameters::defineGlobalBlend(desc);
        log->logMessage(LogLevel::Info, "✓ Global Blend parameter added");
    } catch (const std::exception& error) {
        log->logMessage("✗ GenericEffectFactory::describeInContext failed: %s", error.what());
        throw;
    }
    log->logMessage(LogLevel::Info, "✓ XML parameters created successfully");
    log->logMessage(LogLevel::Info,
                    "GenericEffectFactory::describeInContext completed successfully");
}

std::unique_ptr<OFX::ImageEffect> GenericEffectFactory::createInstance(OfxImageEffectHandle handle,
                                                                       OFX::ContextEnum) {
    std::cerr << "🏭 GenericEffectFactory::createInstance called" << std::endl;
    Logger* log = Logger::getInstance();
    log->logMessage("GenericEffectFactory::createInstance called");
    log->logMessage("  Factory XML file: %s", _xmlFilePath.c_str());
    // Each instance is given the factory's definition path.
    return std::make_unique<GenericEffect>(handle, _xmlFilePath);
}

std::string GenericEffectFactory::generatePluginIdentifier(const std::string& xmlPath,
                                                           const std::string& prefix) {
    // Keeps the text after the last slash or backslash, then drops the text from the last dot
    // onward. For example, "res/blur.v2.xml" with prefix "org.ofxfw." becomes "org.ofxfw.blur.v2".
    // A path with neither character is used whole.
    std::string stem = xmlPath;
    const std::size_t separator = stem.find_last_of("/\\");
    if (separator != std::string::npos) {
        stem.erase(0, separator + 1);
    }
    const std::size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos) {
        stem.erase(dot);
    }
    return prefix + stem;
}

void GenericEffectFactory::setupBasicProperties(OFX::ImageEffectDescriptor& desc) {
    // Filter and General contexts, float pixels only. Every capability flag after these is set to
    // false.
    desc.setSupportedContexts({OFX::ContextEnum::Filter, OFX::ContextEnum::General});
    desc.setSupportedBitDepths({OFX::BitDepthEnum::Float});
    desc.setSingleInstance(false);
    desc.setHostFrameThreading(false);
    desc.setSupportsMultiResolution(false);
    desc.setSupportsTiles(false);
    desc.setTemporalClipAccess(false);
    desc.setRenderTwiceAlways(false);
    desc.setSupportsMultipleClipPARs(false);
    desc.setNoSpatialAwareness(false);
}

void GenericEffectFactory::setupGpuSupport(OFX::ImageEffectDescriptor& desc) {
    Logger* log = Logger::getInstance();
    log->logMessage("About to set GPU support flags");
    // CUDA is offered only by a build that carries the CUDA back-end.
    const bool cuda = gpu::cudaBackendCompiledIn();
    if (cuda) {
        log->logMessage("Windows/Linux detected - setting CUDA flags");
    }
    // Rendering and stream support are both offered only when the CUDA back-end is built in.
    desc.setCudaRenderSupported(cuda);
    desc.setCudaStreamSupported(cuda);
    log->logMessage(cuda ? "CUDA support enabled with stream support"
                         : "CUDA support disabled: CUDA back-end not compiled in");
    // Nothing renders through OpenCL, so it is never offered.
    desc.setOpenCLRenderSupported(false);
    log->logMessage("OpenCL support disabled: no OpenCL renderer");
    log->logMessage("GPU support setup complete");
}
