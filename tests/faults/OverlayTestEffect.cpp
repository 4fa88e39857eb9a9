#include "LinkedEffect.h"

// The Overlay Test: one pipeline of one kernel, and the global blend that
// mixes the source back in.
const LinkedEffect& linkedEffect() {
    static const LinkedEffect effect{
        "Source", {{"Blended", {"Blend=0.5", "opacity=0.75"}}}, "point_crosshair"};
    return effect;
}
