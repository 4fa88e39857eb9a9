/*
 * Scales the normalised defaults of Double2D parameters by the project extent, writing the result
 * to both the default property and the held value.
 */
#include "library/NormalisedDefaults.h"

#include <vector>

#include "ofx/api/ofx_param.h"

namespace ofxhost {

void convertNormalisedDefaults(ParamSet& params, const ProjectSize& project) {
    for (const auto& param : params.params()) {
        const PropertySet& properties = param->properties();
        if (!param->type().is(kOfxParamTypeDouble2D) ||
            properties.getString(kOfxParamPropDefaultCoordinateSystem) !=
                kOfxParamCoordinatesNormalised) {
            continue;
        }
        // A default of {0.5, 0.25} on a 1920 by 1080 project becomes {960, 270}.
        std::vector<double> value = properties.getDoubles(kOfxParamPropDefault);
        value[0] *= project.width;
        value[1] *= project.height;
        param->properties().setDoubles(kOfxParamPropDefault, value);
        param->setNumbers(value);
    }
}

}  // namespace ofxhost
