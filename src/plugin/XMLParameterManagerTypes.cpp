// XMLParameterManager: one creation operation per definition type.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "definition/ParameterValue.h"
#include "ofx/api/ofx_param.h"
#include "ofx/support/SuiteError.h"
#include "plugin/RequireDescriptor.h"
#include "plugin/XMLParameterManager.h"
#include "util/CLocale.h"
#include "util/Logger.h"

namespace {

using ParameterDef = XMLParameterManager::ParameterDef;

// The definition carries one label, so it fills all three label slots of the descriptor.
void setLabels(OFX::ParamDescriptor& param, const ParameterDef& def) {
    param.setLabels(def.label, def.label, def.label);
}

// Toward zero, saturating at the int range, NaN as 0: the conversion that
// parameter values use everywhere else.
int truncateToInt(double value) {
    // Example: 2.9 gives 2 and -2.9 gives -2, the same results that stored int values get.
    return ParameterValue(value).asInt();
}

// One axis of a vector parameter: default, and the limits used for both the
// range and the display range.
struct Axis {
    // These member defaults remain for any axis that has no matching component: value 0 and limits
    // 0 to 1.
    double value = 0.0;
    double min = 0.0;
    double max = 1.0;
};

// The axes named in `names`, from the components of those names; other
// components are ignored.
template <std::size_t N>
std::array<Axis, N> axesOf(const ParameterDef& def, const std::array<const char*, N>& names) {
    // Value-initialised, so each Axis starts from the member defaults above.
    std::array<Axis, N> axes{};
    for (const XMLEffectDefinition::ParameterComponentDef& component : def.components) {
        for (std::size_t i = 0; i < N; ++i) {
            // When two components share a name, the later one wins; a "z" component passed to
            // axesOf<2> matches nothing.
            if (component.name == names[i]) {
                axes[i] = {component.defaultValue, component.minValue, component.maxValue};
            }
        }
    }
    return axes;
}

// Pieces of `text` between commas, empty ones included.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Each search starts just past the previous comma, and the text after the last comma is always
    // pushed, so "" gives one empty piece and "1,2," gives "1", "2" and "".
    for (std::size_t comma = text.find(','); comma != std::string::npos;
         comma = text.find(',', start)) {
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// A piece that does not begin with a number counts as 0. Read in the "C"
// locale: the host process may write decimals with a comma.
double toReal(const std::string& piece) {
    // The end pointer is not requested, so trailing text is ignored: "0.5px" reads as 0.5.
    return ::strtod_l(piece.c_str(), nullptr, cLocale());
}

// Red, green, blue and alpha from a colour definition: the comma list of its
// default text first, then its components named r, g, b and a.
std::array<double, 4> colourOf(const ParameterDef& def, bool withAlpha) {
    // Alpha starts at 1, so a colour that names no alpha is opaque.
    std::array<double, 4> rgba = {0.0, 0.0, 0.0, 1.0};
    if (!def.defaultString.empty()) {
        const std::vector<std::string> pieces = splitAtCommas(def.defaultString);
        // A list of fewer than three pieces is ignored as a whole: "0.5,0.2" leaves every channel
        // at its starting value.
        if (pieces.size() >= 3) {
            // Example: "1,0,0" with alpha reads three channels and alpha stays 1; "1,0,0,0.5,9"
            // reads four and ignores the fifth piece.
            const std::size_t channels = withAlpha ? std::min<std::size_t>(pieces.size(), 4) : 3;
            for (std::size_t i = 0; i < channels; ++i) {
                rgba[i] = toReal(pieces[i]);
            }
        }
    }
    const std::array<const char*, 4> names = {"r", "g", "b", "a"};
    const std::size_t channels = withAlpha ? 4 : 3;
    // Components are applied after the text, so they override it channel by channel; without
    // alpha, an "a" component is ignored.
    for (const XMLEffectDefinition::ParameterComponentDef& component : def.components) {
        for (std::size_t i = 0; i < channels; ++i) {
            if (component.name == names[i]) {
                rgba[i] = component.defaultValue;
            }
        }
    }
    return rgba;
}

// Control points (x, y) of a curve's default shape.
std::vector<std::pair<double, double>> shapePoints(const std::string& shape) {
    if (shape == "ease_in") {
        return {{0.0, 0.0}, {0.5, 0.25}, {1.0, 1.0}};
    }
    if (shape == "ease_out") {
        return {{0.0, 0.0}, {0.5, 0.75}, {1.0, 1.0}};
    }
    if (shape == "ease_in_out") {
        return {{0.0, 0.0}, {0.25, 0.1}, {0.5, 0.5}, {0.75, 0.9}, {1.0, 1.0}};
    }
    // Any other name, including an empty one, gives a straight line from (0,0) to (1,1).
    return {{0.0, 0.0}, {1.0, 1.0}};
}

// Statuses by which a host says it cannot do curves, as opposed to failing.
bool isCurveRefusal(const OFX::SuiteError& error) {
    // Callers rethrow every other status, so only these turn a curve into a skipped or
    // default-shaped parameter.
    const OfxStatus status = error.status();
    return status == kOfxStatErrUnsupported || status == kOfxStatErrUnknown ||
           status == kOfxStatErrMissingHostFeature;
}

}  // namespace

OFX::DoubleParamDescriptor& XMLParameterManager::createDoubleParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    // The pointer from defineDoubleParam goes through requireDescriptor with the name, which
    // yields the reference that every setter below uses.
    OFX::DoubleParamDescriptor& param =
        requireDescriptor(desc.defineDoubleParam(def.name), def.name);
    setLabels(param, def);
    // The hint is passed to applyResolutionDependency rather than set directly, as the types
    // without resolution dependency do.
    applyResolutionDependency(param, def.resDependent, def.hint);
    param.setRange(def.minValue, def.maxValue);
    param.setDisplayRange(def.displayMin, def.displayMax);
    param.setDefault(def.defaultValue);
    param.setIncrement(def.increment);
    return param;
}

OFX::IntParamDescriptor& XMLParameterManager::createIntParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::IntParamDescriptor& param = requireDescriptor(desc.defineIntParam(def.name), def.name);
    setLabels(param, def);
    applyResolutionDependency(param, def.resDependent, def.hint);
    // Limits truncate toward zero: min 0.5 and max 10.9 become 0 and 10, and a default of 3.7
    // becomes 3.
    param.setRange(truncateToInt(def.minValue), truncateToInt(def.maxValue));
    param.setDisplayRange(truncateToInt(def.displayMin), truncateToInt(def.displayMax));
    param.setDefault(truncateToInt(def.defaultValue));
    return param;
}

OFX::BooleanParamDescriptor& XMLParameterManager::createBooleanParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::BooleanParamDescriptor& param =
        requireDescriptor(desc.defineBooleanParam(def.name), def.name);
    setLabels(param, def);
    param.setHint(def.hint);
    param.setDefault(def.defaultBool);
    return param;
}

OFX::ChoiceParamDescriptor& XMLParameterManager::createChoiceParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::ChoiceParamDescriptor& param =
        requireDescriptor(desc.defineChoiceParam(def.name), def.name);
    setLabels(param, def);
    param.setHint(def.hint);
    // The option's label is what the host shows; OFX has no separate value.
    for (const XMLEffectDefinition::ParameterOptionDef& option : def.options) {
        // Options are appended in definition order, so the default below indexes into them:
        // defaultValue 1.0 selects the second option.
        param.appendOption(option.label);
    }
    param.setDefault(truncateToInt(def.defaultValue));
    return param;
}

OFX::RGBParamDescriptor& XMLParameterManager::createColorParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::RGBParamDescriptor& param = requireDescriptor(desc.defineRGBParam(def.name), def.name);
    setLabels(param, def);
    param.setHint(def.hint);
    // Only the first three channels are used; the alpha that colourOf fills is dropped.
    const std::array<double, 4> rgba = colourOf(def, false);
    param.setDefault(rgba[0], rgba[1], rgba[2]);
    return param;
}

OFX::Double2DParamDescriptor& XMLParameterManager::createVec2Param(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::Double2DParamDescriptor& param =
        requireDescriptor(desc.defineDouble2DParam(def.name), def.name);
    setLabels(param, def);
    applyResolutionDependency(param, def.resDependent, def.hint);
    // The values are the effect's own coordinates (its overlays say in which
    // space), not canonical pixels: declared plain, so that every host hands
    // them over as written instead of scaling defaults by the project size.
    param.setDoubleType(kOfxParamDoubleTypePlain);
    const auto [x, y] = axesOf<2>(def, {"x", "y"});
    // The OFX argument order is both minima, then both maxima: x 0 to 1920 and y 0 to 1080 give
    // setRange(0, 0, 1920, 1080).
    param.setRange(x.min, y.min, x.max, y.max);
    param.setDisplayRange(x.min, y.min, x.max, y.max);
    param.setDefault(x.value, y.value);
    return param;
}

OFX::Double3DParamDescriptor& XMLParameterManager::createVec3Param(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::Double3DParamDescriptor& param =
        requireDescriptor(desc.defineDouble3DParam(def.name), def.name);
    setLabels(param, def);
    applyResolutionDependency(param, def.resDependent, def.hint);
    // Unlike the 2D case, no double type is set, so the descriptor keeps its default type.
    const auto [x, y, z] = axesOf<3>(def, {"x", "y", "z"});
    param.setRange(x.min, y.min, z.min, x.max, y.max, z.max);
    param.setDisplayRange(x.min, y.min, z.min, x.max, y.max, z.max);
    param.setDefault(x.value, y.value, z.value);
    return param;
}

OFX::RGBAParamDescriptor& XMLParameterManager::createColorRGBAParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::RGBAParamDescriptor& param = requireDescriptor(desc.defineRGBAParam(def.name), def.name);
    setLabels(param, def);
    param.setHint(def.hint);
    const std::array<double, 4> rgba = colourOf(def, true);
    param.setDefault(rgba[0], rgba[1], rgba[2], rgba[3]);
    return param;
}

OFX::StringParamDescriptor& XMLParameterManager::createStringParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::StringParamDescriptor& param =
        requireDescriptor(desc.defineStringParam(def.name), def.name);
    setLabels(param, def);
    param.setHint(def.hint);
    param.setDefault(def.defaultString);
    return param;
}

OFX::StringParamDescriptor& XMLParameterManager::createFilePathParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    // Built as a complete string parameter first, so a file path also gets the label, hint and
    // default text before its mode is switched.
    OFX::StringParamDescriptor& param = createStringParam(def, desc);
    param.setStringMode(kOfxParamStringIsFilePath);
    param.setFilePathExists(def.mustExist);
    return param;
}

OFX::PushButtonParamDescriptor& XMLParameterManager::createPushButtonParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    OFX::PushButtonParamDescriptor& param =
        requireDescriptor(desc.definePushButtonParam(def.name), def.name);
    setLabels(param, def);
    param.setHint(def.hint);
    return param;
}

OFX::ParametricParamDescriptor* XMLParameterManager::createCurveParam(
    const ParameterDef& def, OFX::ImageEffectDescriptor& desc) const {
    Logger* log = Logger::getInstance();
    OFX::ParametricParamDescriptor* defined = nullptr;
    try {
        // The host may throw here; a refusal returns nullptr, so callers must handle a null
        // result, while any other status propagates.
        defined = desc.defineParametricParam(def.name);
    } catch (const OFX::SuiteError& error) {
        if (!isCurveRefusal(error)) {
            throw;
        }
        // Logged at error level although the text says warning.
        log->logMessage(LogLevel::Error,
                        "Warning: curve parameter '%s' skipped, the host cannot define it: %s",
                        def.name.c_str(), error.what());
        return nullptr;
    }
    OFX::ParametricParamDescriptor& param = requireDescriptor(defined, def.name);
    setLabels(param, def);
    param.setHint(def.hint);
    // One curve with its x axis spanning 0 to 1, which is the range the shape points assume.
    param.setDimension(1);
    param.setRange(0.0, 1.0);
    try {
        for (const auto& [x, y] : shapePoints(def.defaultShape)) {
            // Each point goes onto curve 0 at time 0 with addKey false, so it shapes the default
            // curve instead of adding animation keys.
            param.addControlPoint(0, 0.0, x, y, false);
        }
    } catch (const OFX::SuiteError& error) {
        // A refusal here still leaves a defined parameter, which is returned below; other statuses
        // propagate.
        if (!isCurveRefusal(error)) {
            throw;
        }
        log->logMessage(LogLevel::Error,
                        "Warning: the host refused the default shape of curve parameter '%s', "
                        "which keeps the host's default curve: %s",
                        def.name.c_str(), error.what());
    }
    return &param;
}
