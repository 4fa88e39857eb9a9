// Which overlay interact describe registers: the definition's controls, the
// centre-point crosshair, or none, and only on hosts that show overlays.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OverlayHarness.h"
#include "definition/XMLEffectDefinition.h"
#include "ofx/api/ofx_image_effect.h"
#include "ofx/support/ImageEffectDescriptor.h"
#include "overlays/GenericOverlayDescriptor.h"
#include "overlays/OverlayDefinitionRegistry.h"
#include "overlays/OverlayRegistration.h"
#include "overlays/PointOverlayDescriptor.h"

namespace {

// Which interact entry the host descriptor should end up holding.
enum class Expected { Generic, CentrePoint, None };

struct RegistrationCase {
    const char* label;
    const char* body;  // inside <effect>
    bool hostShowsOverlays;
    Expected expected;
};

// Wraps the parameters and overlays in a minimal effect document with a single process step.
std::string document(const std::string& name, const char* body) {
    return "<effect name=\"" + name + "\" category=\"Test\">" + body +
           "<pipeline><process name=\"main\"/></pipeline></effect>";
}

// Maps an expectation to the entry function expected in both overlay properties; None maps to a
// null pointer.
void* entryOf(Expected expected) {
    switch (expected) {
        case Expected::Generic:
            return reinterpret_cast<void*>(
                &OFX::InteractMainEntry<OFX::GenericOverlayDescriptor>::overlayInteractMainEntry);
        case Expected::CentrePoint:
            return reinterpret_cast<void*>(
                &OFX::InteractMainEntry<OFX::PointOverlayDescriptor>::overlayInteractMainEntry);
        case Expected::None:
            break;
    }
    return nullptr;
}

// A vec2 plus an overlays section in centered coordinates, which calls for the generic interact.
const char kOverlays[] =
    "<parameters><parameter name=\"center\" type=\"vec2\" default=\"0,0\"/></parameters>"
    "<overlays coordinates=\"centered\"><point param=\"center\"/></overlays>";
// A vec2 named center with no overlays section, which calls for the centre-point crosshair.
const char kCentreVec2[] =
    "<parameters><parameter name=\"center\" type=\"vec2\" default=\"0.5,0.5\"/></parameters>";
// The same name as a float, which gets no interact at all.
const char kCentreFloat[] =
    "<parameters><parameter name=\"center\" type=\"float\" default=\"0.5\"/></parameters>";

TEST(OverlayRegistrationTest, DescribeRegistersTheInteractTheDefinitionCallsFor) {
    const RegistrationCase cases[] = {
        {"overlays", kOverlays, true, Expected::Generic},
        {"vec2 centre", kCentreVec2, true, Expected::CentrePoint},
        {"float centre", kCentreFloat, true, Expected::None},
        {"nothing", "", true, Expected::None},
        {"overlays, no overlay host", kOverlays, false, Expected::None},
        {"vec2 centre, no overlay host", kCentreVec2, false, Expected::None},
    };
    for (const RegistrationCase& c : cases) {
        // The registry is one shared instance, so each case registers under its own effect name
        // and an earlier case cannot answer for a later one.
        const std::string name = std::string("Registration ") + c.label;
        XMLEffectDefinition definition;
        ASSERT_TRUE(definition.parseFromEmbeddedXML(document(name, c.body).c_str())) << c.label;
        ofxhost::HostOptions options;
        options.overlays = c.hostShowsOverlays;
        OverlayHarness harness({}, options);
        const auto hostDescriptor =
            ofxhost::ImageEffect::describeDescriptor(harness.host(), "/tmp/overlays.ofx.bundle");
        {
            OFX::ImageEffectDescriptor descriptor(hostDescriptor->handle());
            // The support-layer descriptor wraps the host descriptor's handle only for this call;
            // the result is then read on the host side.
            OFX::registerOverlayInteract(descriptor, definition);
        }
        const ofxhost::PropertySet& properties = hostDescriptor->properties();
        // V1 and V2 carry the same entry, or both hold null.
        EXPECT_EQ(properties.getPointer(kOfxImageEffectPluginPropOverlayInteractV1),
                  entryOf(c.expected))
            << c.label;
        EXPECT_EQ(properties.getPointer(kOfxImageEffectPluginPropOverlayInteractV2),
                  entryOf(c.expected))
            << c.label;

        const OFX::OverlayDefinitionRegistry& registry =
            OFX::OverlayDefinitionRegistry::getInstance();
        const auto registered = registry.getOverlays(name);
        // Only the generic case leaves overlays in the registry: one control, centered
        // coordinates, and the effect marked active.
        EXPECT_EQ(registered.has_value(), c.expected == Expected::Generic) << c.label;
        if (c.expected == Expected::Generic) {
            EXPECT_EQ(registered->size(), 1u);
            EXPECT_EQ(registry.getCoordSystem(name),
                      XMLEffectDefinition::OverlayCoordSystem::centered);
            EXPECT_EQ(registry.getActiveEffect(), name);
        }
    }
}

TEST(OverlayRegistrationTest, AHostRefusingTheNewerPropertyStillGetsTheClassicEntry) {
    XMLEffectDefinition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(document("Registration V1", kOverlays).c_str()));
    ofxhost::HostOptions options;
    // This host refuses the V2 property.
    options.overlayInteractV2 = false;
    OverlayHarness harness({}, options);
    const auto hostDescriptor =
        ofxhost::ImageEffect::describeDescriptor(harness.host(), "/tmp/overlays.ofx.bundle");
    {
        OFX::ImageEffectDescriptor descriptor(hostDescriptor->handle());
        OFX::registerOverlayInteract(descriptor, definition);
    }
    EXPECT_EQ(hostDescriptor->properties().getPointer(kOfxImageEffectPluginPropOverlayInteractV1),
              entryOf(Expected::Generic));
    // V2 is absent rather than set to null.
    EXPECT_FALSE(hostDescriptor->properties().has(kOfxImageEffectPluginPropOverlayInteractV2));
}

TEST(OverlayDefinitionRegistryTest, ALaterRegistrationReplacesTheEntryAndUnknownNamesAreUv) {
    OFX::OverlayDefinitionRegistry& registry = OFX::OverlayDefinitionRegistry::getInstance();
    XMLEffectDefinition::OverlayDef point;
    point.param = "p";
    // Registering the same name twice: the second call's single overlay and centered_aspect system
    // replace the first call's two overlays and centered.
    registry.registerOverlays("Registry twice", {point, point},
                              XMLEffectDefinition::OverlayCoordSystem::centered);
    registry.registerOverlays("Registry twice", {point},
                              XMLEffectDefinition::OverlayCoordSystem::centered_aspect);
    EXPECT_EQ(registry.getOverlays("Registry twice")->size(), 1u);
    EXPECT_EQ(registry.getCoordSystem("Registry twice"),
              XMLEffectDefinition::OverlayCoordSystem::centered_aspect);
    // A name never registered has no overlays and reads as uv.
    EXPECT_FALSE(registry.getOverlays("Registry never").has_value());
    EXPECT_EQ(registry.getCoordSystem("Registry never"),
              XMLEffectDefinition::OverlayCoordSystem::uv);
}

}  // namespace
