/*
 * Tests the OFX parameter, property and parametric-parameter suites through their C function
 * tables against a real host. Parameters are defined on a filter context descriptor through
 * paramDefine, and their properties are then read or changed with the property suite.
 * instanceParam builds a fresh instance from the descriptor and returns one parameter's handle.
 * Each call replaces and destroys the previous instance, so all definitions must come first, and
 * each handle is used before the next call. Parameterised fixtures cover every parameter type and
 * a host variant whose curves refuse control points.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HostVariants.h"
#include "library/Host.h"
#include "library/ImageEffect.h"
#include "library/ParamSet.h"
#include "library/ParameterSuite.h"
#include "library/ParametricParameterSuite.h"
#include "library/PropertySuite.h"
#include "ofx/api/ofx_api.h"

namespace {

using ofxhost::Host;
using ofxhost::HostOptions;
using ofxhost::ImageEffect;

// Dereferences the suite pointer the host library hands out. The tests call these tables the way a
// plug-in would.
const OfxParameterSuiteV1& params() {
    return *ofxhost::parameterSuite();
}
const OfxPropertySuiteV1& props() {
    return *ofxhost::propertySuite();
}
const OfxParametricParameterSuiteV1& curves() {
    return *ofxhost::parametricParameterSuite();
}

// A context descriptor to define parameters on, and its instance on demand.
class ParameterSuiteTest : public testing::Test {
  protected:
    // Options default to a plain host. RefusingCurvesTest passes a variant built by refusingCurves
    // instead.
    explicit ParameterSuiteTest(HostOptions options = {})
        : _host(options),
          _described(ImageEffect::describeDescriptor(_host, "/bundle")),
          _descriptor(ImageEffect::contextDescriptor(*_described)) {}

    OfxParamSetHandle set() const { return _descriptor->params().handle(); }

    // Uses EXPECT rather than ASSERT so the test keeps running. On failure it returns a null
    // handle, which later ASSERT_NE checks catch.
    OfxPropertySetHandle define(const char* type, const char* name) {
        OfxPropertySetHandle properties = nullptr;
        EXPECT_EQ(params().paramDefine(set(), type, name, &properties), kOfxStatOK) << name;
        return properties;
    }

    OfxParamHandle instanceParam(const char* name) {
        // Replacing _instance destroys the previous instance along with any parameter handles
        // taken from it.
        _instance = ImageEffect::instance(*_descriptor, kOfxImageEffectContextFilter);
        OfxParamHandle param = nullptr;
        EXPECT_EQ(params().paramGetHandle(_instance->params().handle(), name, &param, nullptr),
                  kOfxStatOK);
        return param;
    }

    // Declaration order is also construction order, and _descriptor is built from _described,
    // which is built from _host.
    Host _host;
    std::unique_ptr<ImageEffect> _described;
    std::unique_ptr<ImageEffect> _descriptor;
    std::unique_ptr<ImageEffect> _instance;
};

// Each type's defaults are there for the plug-in to read and overwrite.
struct TypeCase {
    // A parameter type constant, passed to paramDefine.
    const char* type;
    const char* property;  // a type-specific property
    // The expected dimension. It is 0 for the variable-length properties that start empty.
    int dimension;         // its dimension
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.type;
}

class ParamTypeTest : public ParameterSuiteTest, public testing::WithParamInterface<TypeCase> {};

// Besides the type, the label defaults to the parameter's name, here "p".
TEST_P(ParamTypeTest, DefinesTypeWithItsProperties) {
    OfxPropertySetHandle properties = define(GetParam().type, "p");
    ASSERT_NE(properties, nullptr);
    char* type = nullptr;
    ASSERT_EQ(props().propGetString(properties, kOfxParamPropType, 0, &type), kOfxStatOK);
    EXPECT_STREQ(type, GetParam().type);
    char* label = nullptr;
    ASSERT_EQ(props().propGetString(properties, kOfxPropLabel, 0, &label), kOfxStatOK);
    EXPECT_STREQ(label, "p");
    int dimension = -1;
    ASSERT_EQ(props().propGetDimension(properties, GetParam().property, &dimension), kOfxStatOK)
        << GetParam().property;
    EXPECT_EQ(dimension, GetParam().dimension);
}

// The dimensions show each property's shape. PropMax of an integer has one value, Double2D's
// DefaultCoordinateSystem has one, and the parametric range has two (min and max). Choice options,
// string-choice enums and page children start empty.
const std::vector<TypeCase> kTypes = {
    {kOfxParamTypeInteger, kOfxParamPropMax, 1},
    {kOfxParamTypeInteger2D, kOfxParamPropDefault, 2},
    {kOfxParamTypeInteger3D, kOfxParamPropDimensionLabel, 3},
    {kOfxParamTypeDouble, kOfxParamPropIncrement, 1},
    {kOfxParamTypeDouble2D, kOfxParamPropDefaultCoordinateSystem, 1},
    {kOfxParamTypeDouble3D, kOfxParamPropDisplayMin, 3},
    {kOfxParamTypeRGB, kOfxParamPropDefault, 3},
    {kOfxParamTypeRGBA, kOfxParamPropDefault, 4},
    {kOfxParamTypeBoolean, kOfxParamPropAnimates, 1},
    {kOfxParamTypeChoice, kOfxParamPropChoiceOption, 0},
    {kOfxParamTypeStrChoice, kOfxParamPropChoiceEnum, 0},
    {kOfxParamTypeString, kOfxParamPropStringMode, 1},
    {kOfxParamTypeCustom, kOfxParamPropCustomInterpCallbackV1, 1},
    {kOfxParamTypeBytes, kOfxParamPropDefault, 1},
    {kOfxParamTypePushButton, kOfxParamPropInteractV1, 1},
    {kOfxParamTypeGroup, kOfxParamPropGroupOpen, 1},
    {kOfxParamTypePage, kOfxParamPropPageChild, 0},
    {kOfxParamTypeParametric, kOfxParamPropParametricRange, 2},
};

INSTANTIATE_TEST_SUITE_P(Types, ParamTypeTest, testing::ValuesIn(kTypes));

// A name already taken is refused even under a different type. An unknown type string and a null
// set handle give their own statuses.
TEST_F(ParameterSuiteTest, RefusesDuplicateNamesAndUnknownTypes) {
    define(kOfxParamTypeDouble, "gain");
    OfxPropertySetHandle properties = nullptr;
    EXPECT_EQ(params().paramDefine(set(), kOfxParamTypeInteger, "gain", &properties),
              kOfxStatErrExists);
    EXPECT_EQ(params().paramDefine(set(), "OfxParamTypeNothing", "other", &properties),
              kOfxStatErrUnknown);
    EXPECT_EQ(params().paramDefine(nullptr, kOfxParamTypeDouble, "other", &properties),
              kOfxStatErrBadHandle);
}

TEST_F(ParameterSuiteTest, GroupsAndPagesHaveNoDefault) {
    // Group and page parameters carry no kOfxParamPropDefault, so setting it reports an unknown
    // property.
    for (const char* type : {kOfxParamTypeGroup, kOfxParamTypePage}) {
        OfxPropertySetHandle properties = define(type, type);
        double value = 0.0;
        EXPECT_EQ(props().propSetDouble(properties, kOfxParamPropDefault, 0, value),
                  kOfxStatErrUnknown);
    }
}

// A default's value type follows the parameter's type. An integer's default takes ints, not
// doubles, and a string's default takes no ints.
TEST_F(ParameterSuiteTest, DefaultTypeFollowsParamType) {
    OfxPropertySetHandle integer = define(kOfxParamTypeInteger, "count");
    EXPECT_EQ(props().propSetDouble(integer, kOfxParamPropDefault, 0, 1.0), kOfxStatErrUnknown);
    EXPECT_EQ(props().propSetInt(integer, kOfxParamPropDefault, 0, 1), kOfxStatOK);
    OfxPropertySetHandle text = define(kOfxParamTypeString, "text");
    EXPECT_EQ(props().propSetInt(text, kOfxParamPropDefault, 0, 1), kOfxStatErrUnknown);
}

TEST_F(ParameterSuiteTest, LabelAndRangeAlsoSetTheirFollowers) {
    OfxPropertySetHandle gain = define(kOfxParamTypeDouble2D, "gain");
    ASSERT_EQ(props().propSetString(gain, kOfxPropLabel, 0, "Gain"), kOfxStatOK);
    ASSERT_EQ(props().propSetString(gain, kOfxPropShortLabel, 0, "G"), kOfxStatOK);
    // Setting PropMin at index 1 also sets DisplayMin at index 1 (−2). DisplayMin's index 0 is
    // then set on its own (−1), giving {−1, −2}.
    ASSERT_EQ(props().propSetDouble(gain, kOfxParamPropMin, 1, -2.0), kOfxStatOK);
    ASSERT_EQ(props().propSetDouble(gain, kOfxParamPropDisplayMin, 0, -1.0), kOfxStatOK);

    const ofxhost::PropertySet& set = _descriptor->params().find("gain")->properties();
    EXPECT_EQ(set.getString(kOfxPropShortLabel), "G");
    EXPECT_EQ(set.getString(kOfxPropLongLabel), "Gain");
    EXPECT_EQ(set.getDoubles(kOfxParamPropDisplayMin), (std::vector<double>{-1.0, -2.0}));
    // DisplayMax keeps its DBL_MAX default because PropMax was never set.
    EXPECT_EQ(set.getDouble(kOfxParamPropDisplayMax), DBL_MAX) << "untouched";
}

TEST_F(ParameterSuiteTest, InstancesStartAtTheDescribedDefault) {
    OfxPropertySetHandle centre = define(kOfxParamTypeDouble2D, "centre");
    // Only index 1 is set, so centre's x keeps its built-in 0.
    props().propSetDouble(centre, kOfxParamPropDefault, 1, 0.25);
    OfxPropertySetHandle cells = define(kOfxParamTypeInteger3D, "cells");
    const int defaults[3] = {4, 5, 6};
    props().propSetIntN(cells, kOfxParamPropDefault, 3, defaults);
    OfxPropertySetHandle name = define(kOfxParamTypeString, "name");
    props().propSetString(name, kOfxParamPropDefault, 0, "start");

    double x = -1.0;
    double y = -1.0;
    // Each instanceParam call builds a new instance, so every handle here is read before the next
    // call replaces it.
    ASSERT_EQ(params().paramGetValue(instanceParam("centre"), &x, &y), kOfxStatOK);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.25);
    int a = 0;
    int b = 0;
    int c = 0;
    ASSERT_EQ(params().paramGetValueAtTime(instanceParam("cells"), 3.0, &a, &b, &c), kOfxStatOK);
    // Times without animation keys don't matter: the defaults 4 + 5 + 6 = 15 are read at time 3.
    EXPECT_EQ(a + b + c, 15);
    char* text = nullptr;
    ASSERT_EQ(params().paramGetValue(instanceParam("name"), &text), kOfxStatOK);
    EXPECT_STREQ(text, "start");
}

TEST_F(ParameterSuiteTest, SetValuesAreReadBackAtAnyTime) {
    define(kOfxParamTypeRGBA, "colour");
    define(kOfxParamTypeChoice, "mode");
    // Built directly rather than through instanceParam, so colour and mode are taken from the same
    // instance.
    _instance = ImageEffect::instance(*_descriptor, kOfxImageEffectContextFilter);
    OfxParamHandle colour = nullptr;
    OfxParamHandle mode = nullptr;
    params().paramGetHandle(_instance->params().handle(), "colour", &colour, nullptr);
    params().paramGetHandle(_instance->params().handle(), "mode", &mode, nullptr);

    ASSERT_EQ(params().paramSetValue(colour, 0.1, 0.2, 0.3, 0.4), kOfxStatOK);
    // A value set at time 5 with no key on the parameter reads back at every time, as the
    // following read without a time shows.
    ASSERT_EQ(params().paramSetValueAtTime(mode, 5.0, 2), kOfxStatOK);
    double r = 0, g = 0, b = 0, alpha = 0;
    ASSERT_EQ(params().paramGetValueAtTime(colour, 10.0, &r, &g, &b, &alpha), kOfxStatOK);
    EXPECT_EQ(alpha, 0.4);
    int index = 0;
    ASSERT_EQ(params().paramGetValue(mode, &index), kOfxStatOK);
    EXPECT_EQ(index, 2);
    // A constant value: no keys, zero derivative, integral = value × duration.
    unsigned int keys = 9;
    EXPECT_EQ(params().paramGetNumKeys(colour, &keys), kOfxStatOK);
    EXPECT_EQ(keys, 0u);
    ASSERT_EQ(params().paramGetDerivative(colour, 1.0, &r, &g, &b, &alpha), kOfxStatOK);
    EXPECT_EQ(alpha, 0.0);
    ASSERT_EQ(params().paramGetIntegral(colour, 1.0, 3.0, &r, &g, &b, &alpha), kOfxStatOK);
    // For a constant value, the integral is the value times the span: 0.4 × (3 − 1) = 0.8.
    EXPECT_DOUBLE_EQ(alpha, 0.8);
    // A choice holds a whole index, and asking for its derivative is unsupported.
    EXPECT_EQ(params().paramGetDerivative(mode, 1.0, &index), kOfxStatErrUnsupported);
}

TEST_F(ParameterSuiteTest, DescriptorsAndValuelessParamsHaveNoValue) {
    define(kOfxParamTypeDouble, "gain");
    define(kOfxParamTypePushButton, "press");
    OfxParamHandle descriptor = nullptr;
    ASSERT_EQ(params().paramGetHandle(set(), "gain", &descriptor, nullptr), kOfxStatOK);
    double value = 0.0;
    // A handle from the descriptor's set is a definition, not a value holder, so reading a value
    // from it is a bad handle.
    EXPECT_EQ(params().paramGetValue(descriptor, &value), kOfxStatErrBadHandle);
    // A push button holds no value, so reading one is unsupported rather than a bad handle.
    EXPECT_EQ(params().paramGetValue(instanceParam("press"), &value), kOfxStatErrUnsupported);
    OfxParamHandle missing = nullptr;
    EXPECT_EQ(params().paramGetHandle(set(), "missing", &missing, nullptr), kOfxStatErrUnknown);
}

TEST_F(ParameterSuiteTest, EditBlocksMustBeBalancedAndAreRecordedWithTheirNames) {
    // An end with no open begin fails. Two marks remain afterwards, so the failed end records
    // nothing.
    EXPECT_EQ(params().paramEditEnd(set()), kOfxStatFailed);
    EXPECT_EQ(params().paramEditBegin(set(), "drag"), kOfxStatOK);
    EXPECT_EQ(params().paramEditEnd(set()), kOfxStatOK);
    const auto& marks = ofxhost::ParamSet::fromHandle(set())->editMarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(marks[0].begin);
    EXPECT_EQ(marks[0].label, "drag");
    EXPECT_FALSE(marks[1].begin);
}

TEST_F(ParameterSuiteTest, CurvesDefinedOnDescriptorsReachInstances) {
    OfxPropertySetHandle properties = define(kOfxParamTypeParametric, "curve");
    // A dimension of 2 gives curves 0 and 1, which is why index 2 below is a bad index.
    props().propSetInt(properties, kOfxParamPropParametricDimension, 0, 2);
    OfxParamHandle curve = nullptr;
    ASSERT_EQ(params().paramGetHandle(set(), "curve", &curve, nullptr), kOfxStatOK);
    // The arguments are curve, time, key, value and add-key flag. This adds the point (key 1,
    // value 0), and the next call adds (key 0, value 1).
    ASSERT_EQ(curves().parametricParamAddControlPoint(curve, 1, 0.0, 1.0, 0.0, false), kOfxStatOK);
    ASSERT_EQ(curves().parametricParamAddControlPoint(curve, 1, 0.0, 0.0, 1.0, false), kOfxStatOK);
    EXPECT_EQ(curves().parametricParamAddControlPoint(curve, 2, 0.0, 0.0, 1.0, false),
              kOfxStatErrBadIndex);

    OfxParamHandle instance = instanceParam("curve");
    int count = 0;
    ASSERT_EQ(curves().parametricParamGetNControlPoints(instance, 1, 0.0, &count), kOfxStatOK);
    EXPECT_EQ(count, 2);
    double key = -1.0;
    double value = -1.0;
    ASSERT_EQ(curves().parametricParamGetNthControlPoint(instance, 1, 0.0, 0, &key, &value),
              kOfxStatOK);
    EXPECT_EQ(key, 0.0) << "points are kept in key order";
    EXPECT_EQ(value, 1.0);
    double middle = 0.0;
    ASSERT_EQ(curves().parametricParamGetValue(instance, 1, 0.0, 0.25, &middle), kOfxStatOK);
    // The value at 0.25 lies on the straight line from (0,1) to (1,0): 1 − 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(middle, 0.75);
    ASSERT_EQ(curves().parametricParamGetValue(instance, 0, 0.0, 0.25, &middle), kOfxStatOK);
    EXPECT_DOUBLE_EQ(middle, 0.25) << "a curve without points is the identity";
}

class RefusingCurvesTest : public ParameterSuiteTest,
                           public testing::WithParamInterface<OfxStatus> {
  protected:
    // gtest sets the parameter before constructing the fixture, so GetParam already works in this
    // constructor.
    RefusingCurvesTest() : ParameterSuiteTest(refusingCurves(GetParam())) {}
};

TEST_P(RefusingCurvesTest, RefusesControlPointsWithTheConfiguredStatus) {
    define(kOfxParamTypeParametric, "curve");
    OfxParamHandle curve = nullptr;
    ASSERT_EQ(params().paramGetHandle(set(), "curve", &curve, nullptr), kOfxStatOK);
    // Both adding and setting a point return the status the host was configured with.
    EXPECT_EQ(curves().parametricParamAddControlPoint(curve, 0, 0.0, 0.5, 0.5, false), GetParam());
    EXPECT_EQ(curves().parametricParamSetNthControlPoint(curve, 0, 0.0, 0, 0.5, 0.5, false),
              GetParam());
    int count = -1;
    ASSERT_EQ(curves().parametricParamGetNControlPoints(curve, 0, 0.0, &count), kOfxStatOK);
    // The refused points leave the curve empty.
    EXPECT_EQ(count, 0);
}

INSTANTIATE_TEST_SUITE_P(Statuses, RefusingCurvesTest,
                         testing::Values(kOfxStatErrUnsupported, kOfxStatErrUnknown));

}  // namespace
