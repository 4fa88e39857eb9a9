/*
 * Builds parameter descriptors and instances. A descriptor gets its type's full property set. An
 * instance copies a descriptor's properties and curves, relabels itself as an instance and seeds
 * its value from the default property. Values live in three fields, one per value kind, and each
 * is read and replaced whole under the state lock.
 */
#include "library/Param.h"

#include <utility>

#include "library/ParamProperties.h"
#include "library/StateLock.h"
#include "ofx/api/ofx_parametric_param.h"

namespace ofxhost {

Param::Param(ParamSet& owner, const ParamTypeInfo& type, const std::string& name)
    : _owner(owner), _type(type), _instance(false), _name(name) {
    defineParamProperties(_properties, type, name);
}

Param::Param(ParamSet& owner, const Param& descriptor)
    : _owner(owner),
      _type(descriptor._type),
      _instance(true),
      _name(descriptor._name),
      _curves(descriptor._curves) {
    _properties.assign(descriptor._properties);
    // Without this, the copied kOfxPropType would still name a descriptor.
    _properties.setString(kOfxPropType, kOfxTypeParameterInstance);
    // Runs after the copy, so it reads whatever default the descriptor carried.
    takeDefaultValue();
}

Param* Param::fromHandle(OfxParamHandle handle) {
    return LiveHandles<Param>::find(handle);
}

OfxParamHandle Param::handle() const {
    // The handle is the object's own address; fromHandle resolves it back through LiveHandles,
    // with which _registration enrols each Param.
    return reinterpret_cast<OfxParamHandle>(const_cast<Param*>(this));
}

std::vector<ControlPoint>* Param::curve(int index) {
    // Only parametric types define ParametricDimension, so any other type gets null. With
    // dimension 3, indices 0 to 2 are valid.
    if (!_properties.has(kOfxParamPropParametricDimension) || index < 0 ||
        index >= _properties.getInt(kOfxParamPropParametricDimension)) {
        return nullptr;
    }
    // The map's operator[] creates an empty curve the first time an index is requested.
    return &_curves[index];
}

const std::vector<double> Param::numbers() const {
    // Returns a copy, so the caller never holds a reference into state that another thread may
    // replace.
    StateGuard lock(stateMutex());
    return _numbers;
}

void Param::setNumbers(std::vector<double> numbers) {
    StateGuard lock(stateMutex());
    _numbers = std::move(numbers);
}

const std::string Param::text() const {
    StateGuard lock(stateMutex());
    return _text;
}

void Param::setText(std::string text) {
    StateGuard lock(stateMutex());
    _text = std::move(text);
}

const std::vector<unsigned char> Param::bytes() const {
    StateGuard lock(stateMutex());
    return _bytes;
}

void Param::setBytes(std::vector<unsigned char> bytes) {
    StateGuard lock(stateMutex());
    _bytes = std::move(bytes);
}

void Param::takeDefaultValue() {
    switch (_type.kind) {
        case ParamValueKind::Int:
            // Int defaults are widened to doubles: an Integer2D default of {3, 4} becomes {3.0,
            // 4.0}.
            for (int value : _properties.getInts(kOfxParamPropDefault)) {
                _numbers.push_back(value);
            }
            break;
        case ParamValueKind::Double:
            _numbers = _properties.getDoubles(kOfxParamPropDefault);
            break;
        case ParamValueKind::String:
            _text = _properties.getString(kOfxParamPropDefault);
            break;
        case ParamValueKind::Bytes:
            // The bytes default is a pointer to an OfxBytes; with no pointer or no data, the value
            // stays empty.
            if (const auto* bytes =
                    static_cast<const OfxBytes*>(_properties.getPointer(kOfxParamPropDefault));
                bytes != nullptr && bytes->data != nullptr) {
                _bytes.assign(bytes->data, bytes->data + bytes->length);
            }
            break;
        case ParamValueKind::None:
            break;
    }
}

}  // namespace ofxhost
