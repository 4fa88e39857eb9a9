#pragma once

// The gallery's bundles (effects/), as the build made them, and the grain
// tile the Echo Trail embeds.
extern const char kGaussianBlurBundle[];
extern const char kGlowBundle[];
extern const char kEchoTrailBundle[];
extern const char kGrainFile[];
