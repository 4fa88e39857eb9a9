#pragma once

#include <ostream>
#include <string>
#include <vector>

// How a test sets an instance of the effect up.
struct EffectSetup {
    // Names the setup in test names: letters, digits and underscores.
    std::string name;
    // Set actions ("NAME=VALUE") made as a user would.
    std::vector<std::string> settings;
    // Optional inputs are connected too (else the host leaves them out).
    bool connectOptionalInputs = true;
    // The picture shows what the render gets round by design when it fails
    // (default textures, bundled resources): a render that meets such a
    // failure succeeds with another picture.
    bool showsAbsorbedFailures = false;
};

inline void PrintTo(const EffectSetup& setup, std::ostream* out) {
    *out << setup.name;
}

// The effect this test executable links in: the same objects as its bundle,
// so that the test reads and steers the CPU back-end the plug-in renders on.
// Each executable defines linkedEffect() for its own effect.
struct LinkedEffect {
    // The clip of the effect's first required input.
    std::string inputClip;
    // The setups under test; together they take a render through every
    // stage the effect has. The first one goes through the most stages.
    std::vector<EffectSetup> setups;
    // A parameter the kernel does not read, whose value a render asks the
    // host for (a vector or colour), declared before one the kernel reads
    // from the same kernel array; empty when the effect has none.
    std::string unreadParam;
};

const LinkedEffect& linkedEffect();
