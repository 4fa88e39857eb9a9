#pragma once

#include "library/EffectProperties.h"
#include "library/ParamSet.h"

namespace ofxhost {

// What some hosts do with a Double2D parameter whose default is declared in
// normalised coordinates: they take the default as a fraction of the project
// and multiply it by the project extent. Done to the parameter instances of
// `params`, their default and their value alike.
void convertNormalisedDefaults(ParamSet& params, const ProjectSize& project);

}  // namespace ofxhost
