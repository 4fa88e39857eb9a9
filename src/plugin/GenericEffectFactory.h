#pragma once

#include <memory>
#include <string>

#include "definition/XMLEffectDefinition.h"
#include "ofx/support/PluginFactoryHelper.h"

// The factory of the one effect this plug-in offers: owns the effect's parsed
// definition and turns it into what the host is told in the describe actions.
//
// Hosts load and unload a plug-in many times in one process. The parsed
// definition (the bulk of what the plug-in keeps) lives from construction or
// load to unload; a later load parses it again.
class GenericEffectFactory : public OFX::PluginFactoryHelper<GenericEffectFactory> {
  public:
    // Reverse-domain prefix of identifiers built from this framework, unless
    // an effect's build sets its own.
    static constexpr char IDENTIFIER_PREFIX[] = "org.ofxfw.";

    // Parses the embedded definition and registers it under its name; the
    // plug-in's identifier is `identifierPrefix` and the definition's file
    // stem, its version the definition's `version` (1.0 when it has none).
    // Throws std::runtime_error when the definition cannot be parsed.
    explicit GenericEffectFactory(const std::string& xmlPath,
                                  const std::string& identifierPrefix = IDENTIFIER_PREFIX);

    // Parses the definition again after an unload released it; throws as the
    // constructor does.
    void load() override;
    // Releases the parsed definition and its registry entry.
    void unload() override;

    void describe(OFX::ImageEffectDescriptor& desc) override;
    void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum context) override;
    // A GenericEffect for the host's instance; the context does not matter.
    std::unique_ptr<OFX::ImageEffect> createInstance(OfxImageEffectHandle handle,
                                                     OFX::ContextEnum context) override;

    // The prefix followed by the definition file's name without its directory
    // and its last extension.
    static std::string generatePluginIdentifier(const std::string& xmlPath,
                                                const std::string& prefix = IDENTIFIER_PREFIX);
    // Contexts, pixel depths and the capability flags every effect shares.
    static void setupBasicProperties(OFX::ImageEffectDescriptor& desc);

    const std::string& getPluginIdentifier() const { return _pluginIdentifier; }

  private:
    static void setupGpuSupport(OFX::ImageEffectDescriptor& desc);

    // Parses EMBEDDED_XML, sets the log level it names and registers it.
    void loadDefinition();
    // The parsed definition; throws std::runtime_error between an unload and
    // the next load, when a host has no business describing.
    const XMLEffectDefinition& definition() const;

    std::unique_ptr<XMLEffectDefinition> _definition;
    std::string _xmlFilePath;
    std::string _pluginIdentifier;
};
