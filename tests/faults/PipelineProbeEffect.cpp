#include "LinkedEffect.h"

// The Pipeline Probe: adding its step in every pass of two pipelines, the
// first run twice and the effect twice (feedback through the pipeline and
// effect outputs) before the global blend; showing its bundled texture; and
// showing the default that stands in for its unconnected optional input.
const LinkedEffect& linkedEffect() {
    static const LinkedEffect effect{
        "Plate",
        {
            {"Feedback", {"effect_runs=2", "first_runs=2", "step=0.125", "Blend=0.5"}},
            {"Resource", {"probe=4"}, true, true},
            {"UnconnectedLayer", {"probe=3"}, false, true},
        },
        // Its kernel reads every parameter it has a slot for.
        ""};
    return effect;
}
