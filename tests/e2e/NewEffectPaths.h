#pragma once

// The bundle of the effect scripts/new-effect.sh writes, as the authoring
// test builds it.
extern const char kNewEffectBundle[];
