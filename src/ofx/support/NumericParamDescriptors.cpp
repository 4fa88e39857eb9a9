/*
 * Descriptors for numeric parameters write their limits, display ranges, defaults and steps
 * straight into the parameter's host property set through getPropertySet(). Scalar descriptors set
 * index 0 of each property. The 2D and 3D ones write one value per axis with setDoubles, so X
 * lands at index 0, Y at 1 and Z at 2. A write the host refuses throws from PropertySet. When a
 * setter fails on its second property, the first stays written.
 */
#include "ofx/support/NumericParamDescriptors.h"

#include <initializer_list>
#include <utility>

#include "ofx/api/ofx_param.h"

namespace OFX {

namespace {

// Sets one value per dimension, in dimension order.
void setDoubles(const PropertySet& properties, const char* name,
                std::initializer_list<double> values) {
    // The index follows the order of the initializer list: {minX, minY} sets index 0 to minX and
    // index 1 to minY.
    int index = 0;
    for (double value : values) {
        properties.setDouble(name, value, index++);
    }
}

}  // namespace

DoubleParamDescriptor::DoubleParamDescriptor(std::string name, OfxPropertySetHandle properties)
    : ParamDescriptor(std::move(name), TYPE, properties) {}

// Min is written before max, so if the host refuses the max write, the min is already set when the
// call throws.
void DoubleParamDescriptor::setRange(double min, double max) {
    getPropertySet().setDouble(kOfxParamPropMin, min);
    getPropertySet().setDouble(kOfxParamPropMax, max);
}

void DoubleParamDescriptor::setDisplayRange(double min, double max) {
    getPropertySet().setDouble(kOfxParamPropDisplayMin, min);
    getPropertySet().setDouble(kOfxParamPropDisplayMax, max);
}

void DoubleParamDescriptor::setDefault(double value) {
    getPropertySet().setDouble(kOfxParamPropDefault, value);
}

void DoubleParamDescriptor::setIncrement(double step) {
    getPropertySet().setDouble(kOfxParamPropIncrement, step);
}

IntParamDescriptor::IntParamDescriptor(std::string name, OfxPropertySetHandle properties)
    : ParamDescriptor(std::move(name), TYPE, properties) {}

// Int limits go through setInt, so these properties receive integer values, not doubles.
void IntParamDescriptor::setRange(int min, int max) {
    getPropertySet().setInt(kOfxParamPropMin, min);
    getPropertySet().setInt(kOfxParamPropMax, max);
}

void IntParamDescriptor::setDisplayRange(int min, int max) {
    getPropertySet().setInt(kOfxParamPropDisplayMin, min);
    getPropertySet().setInt(kOfxParamPropDisplayMax, max);
}

void IntParamDescriptor::setDefault(int value) {
    getPropertySet().setInt(kOfxParamPropDefault, value);
}

Double2DParamDescriptor::Double2DParamDescriptor(std::string name, OfxPropertySetHandle properties)
    : ParamDescriptor(std::move(name), TYPE, properties) {}

// The text is passed unchecked; an unknown type fails only if the host's string set reports an
// error.
void Double2DParamDescriptor::setDoubleType(const std::string& type) {
    getPropertySet().setString(kOfxParamPropDoubleType, type);
}

// Arguments come as both minima, then both maxima. For example, (0, 0, 1, 2) gives Min = [0, 0]
// and Max = [1, 2].
void Double2DParamDescriptor::setRange(double minX, double minY, double maxX, double maxY) {
    setDoubles(getPropertySet(), kOfxParamPropMin, {minX, minY});
    setDoubles(getPropertySet(), kOfxParamPropMax, {maxX, maxY});
}

void Double2DParamDescriptor::setDisplayRange(double minX, double minY, double maxX, double maxY) {
    setDoubles(getPropertySet(), kOfxParamPropDisplayMin, {minX, minY});
    setDoubles(getPropertySet(), kOfxParamPropDisplayMax, {maxX, maxY});
}

void Double2DParamDescriptor::setDefault(double x, double y) {
    setDoubles(getPropertySet(), kOfxParamPropDefault, {x, y});
}

Double3DParamDescriptor::Double3DParamDescriptor(std::string name, OfxPropertySetHandle properties)
    : ParamDescriptor(std::move(name), TYPE, properties) {}

void Double3DParamDescriptor::setRange(double minX, double minY, double minZ, double maxX,
                                       double maxY, double maxZ) {
    setDoubles(getPropertySet(), kOfxParamPropMin, {minX, minY, minZ});
    setDoubles(getPropertySet(), kOfxParamPropMax, {maxX, maxY, maxZ});
}

void Double3DParamDescriptor::setDisplayRange(double minX, double minY, double minZ, double maxX,
                                              double maxY, double maxZ) {
    setDoubles(getPropertySet(), kOfxParamPropDisplayMin, {minX, minY, minZ});
    setDoubles(getPropertySet(), kOfxParamPropDisplayMax, {maxX, maxY, maxZ});
}

void Double3DParamDescriptor::setDefault(double x, double y, double z) {
    setDoubles(getPropertySet(), kOfxParamPropDefault, {x, y, z});
}

}  // namespace OFX
