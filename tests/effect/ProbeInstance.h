#pragma once

#include <gtest/gtest.h>

#include "EffectInstanceHarness.h"
#include "EffectTestSupport.h"
#include "effect/GenericEffect.h"
#include "presets/TempDir.h"

// The probe definition (tests/effects/effect_probe) as the plug-in would
// find it, and the name its log goes by.
inline constexpr char kProbeDefinitionPath[] =
    "/usr/OFX/Plugins/effect_probe.ofx.bundle/Contents/effects/effect_probe.xml";
inline constexpr char kProbeEffectName[] = "ofxfw effect probe";

// An instance of the probe, served in process by the harness, with HOME in
// a fresh folder.
class ProbeInstanceTest : public testing::Test {
  protected:
    TempDir home;
    ScopedHome scopedHome{home.path()};
    EffectInstanceHarness host;
    GenericEffect effect{host.handle(), kProbeDefinitionPath};
};
