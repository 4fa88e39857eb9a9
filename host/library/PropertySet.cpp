/*
 * Keeps a named map of Property objects and wraps their typed get and set calls in methods that
 * take the shared state lock and turn any non-OK status into a HostError naming the property. The
 * handle given to plug-ins is the object's own address, and fromHandle accepts it only when
 * LiveHandles knows the set. The lookup helpers do not lock, so the public methods lock once and
 * then call them. A second map holds per-name statuses that writeRefusal reports for refused
 * writes.
 */
#include "library/PropertySet.h"

#include "library/HostError.h"
#include "library/StateLock.h"
#include "library/StatusNames.h"

namespace ofxhost {

namespace {

// The thrown message is the property name followed by statusName of the status.
void check(OfxStatus status, const std::string& name) {
    if (status != kOfxStatOK) {
        throw HostError("property " + name + ": " + statusName(status));
    }
}

}  // namespace

PropertySet::PropertySet() = default;

PropertySet* PropertySet::fromHandle(OfxPropertySetHandle handle) {
    return LiveHandles<PropertySet>::find(handle);
}

OfxPropertySetHandle PropertySet::handle() const {
    return reinterpret_cast<OfxPropertySetHandle>(const_cast<PropertySet*>(this));
}

PropertySet& PropertySet::add(const std::string& name, Property::Values defaults, int dimension) {
    StateGuard lock(stateMutex());
    // kDefaultsSize makes a fixed property with as many elements as there are defaults: three
    // default doubles give dimension 3.
    if (dimension == kDefaultsSize) {
        dimension = std::visit([](const auto& v) { return static_cast<int>(v.size()); }, defaults);
    }
    // An existing property of that name is replaced, current values included; if the Property
    // constructor throws, the map is left untouched and unwinding releases the lock.
    _properties.insert_or_assign(name, Property(std::move(defaults), dimension));
    return *this;
}

PropertySet& PropertySet::addInt(const std::string& name, std::vector<int> defaults,
                                 int dimension) {
    return add(name, std::move(defaults), dimension);
}

PropertySet& PropertySet::addDouble(const std::string& name, std::vector<double> defaults,
                                    int dimension) {
    return add(name, std::move(defaults), dimension);
}

PropertySet& PropertySet::addString(const std::string& name, std::vector<std::string> defaults,
                                    int dimension) {
    return add(name, std::move(defaults), dimension);
}

PropertySet& PropertySet::addPointer(const std::string& name, std::vector<void*> defaults,
                                     int dimension) {
    return add(name, std::move(defaults), dimension);
}

void PropertySet::remove(const std::string& name) {
    StateGuard lock(stateMutex());
    _properties.erase(name);
}

void PropertySet::assign(const PropertySet& other) {
    StateGuard lock(stateMutex());
    // Copies every property, current values included, but leaves _refusedWrites as it was.
    _properties = other._properties;
}

void PropertySet::refuseWrites(const std::string& name, OfxStatus status) {
    StateGuard lock(stateMutex());
    _refusedWrites[name] = status;
}

OfxStatus PropertySet::writeRefusal(const char* name) const {
    StateGuard lock(stateMutex());
    // A null name is never refused.
    const auto refused = name == nullptr ? _refusedWrites.end() : _refusedWrites.find(name);
    return refused == _refusedWrites.end() ? kOfxStatOK : refused->second;
}

// Neither find overload locks, so callers must already hold stateMutex.
Property* PropertySet::find(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    auto it = _properties.find(name);
    return it == _properties.end() ? nullptr : &it->second;
}

const Property* PropertySet::find(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? nullptr : &it->second;
}

bool PropertySet::has(const std::string& name) const {
    StateGuard lock(stateMutex());
    return find(name) != nullptr;
}

const Property& PropertySet::require(const std::string& name) const {
    const Property* property = find(name);
    if (property == nullptr) {
        throw HostError("property " + name + " is not defined on this set");
    }
    return *property;
}

Property& PropertySet::require(const std::string& name) {
    // Delegates to the const overload so that the lookup and its error live in one place.
    return const_cast<Property&>(static_cast<const PropertySet*>(this)->require(name));
}

template <typename T>
T PropertySet::getValue(const std::string& name, int index) const {
    StateGuard lock(stateMutex());
    const T* value = nullptr;
    // get rejects a wrong type with unknown and an index past the current size with bad index, and
    // check throws both.
    check(require(name).get(index, value), name);
    return *value;
}

template <typename T>
std::vector<T> PropertySet::getValues(const std::string& name) const {
    StateGuard lock(stateMutex());
    const auto* values = std::get_if<std::vector<T>>(&require(name).values());
    if (values == nullptr) {
        // check always throws here, so the dereference below is never reached with a null pointer.
        check(kOfxStatErrUnknown, name);
    }
    return *values;
}

template <typename T>
void PropertySet::setValue(const std::string& name, T value, int index) {
    StateGuard lock(stateMutex());
    check(require(name).set(index, std::move(value)), name);
}

template <typename T>
void PropertySet::setValues(const std::string& name, const std::vector<T>& values) {
    StateGuard lock(stateMutex());
    // For a fixed property, fewer values than its dimension overwrite only the first elements:
    // dimension 4 set with {1, 2} keeps elements 2 and 3, while more values than the dimension
    // throw.
    check(require(name).setN(static_cast<int>(values.size()), values.data()), name);
}

int PropertySet::getInt(const std::string& name, int index) const {
    return getValue<int>(name, index);
}

double PropertySet::getDouble(const std::string& name, int index) const {
    return getValue<double>(name, index);
}

std::string PropertySet::getString(const std::string& name, int index) const {
    return getValue<std::string>(name, index);
}

void* PropertySet::getPointer(const std::string& name, int index) const {
    return getValue<void*>(name, index);
}

std::vector<int> PropertySet::getInts(const std::string& name) const {
    return getValues<int>(name);
}

std::vector<double> PropertySet::getDoubles(const std::string& name) const {
    return getValues<double>(name);
}

std::vector<std::string> PropertySet::getStrings(const std::string& name) const {
    return getValues<std::string>(name);
}

void PropertySet::setInt(const std::string& name, int value, int index) {
    setValue(name, value, index);
}

void PropertySet::setDouble(const std::string& name, double value, int index) {
    setValue(name, value, index);
}

void PropertySet::setString(const std::string& name, const std::string& value, int index) {
    // T is deduced as std::string, so value is copied into setValue's by-value parameter and then
    // moved into the property.
    setValue(name, value, index);
}

void PropertySet::setPointer(const std::string& name, void* value, int index) {
    setValue(name, value, index);
}

void PropertySet::setInts(const std::string& name, const std::vector<int>& values) {
    setValues(name, values);
}

void PropertySet::setDoubles(const std::string& name, const std::vector<double>& values) {
    setValues(name, values);
}

void PropertySet::setStrings(const std::string& name, const std::vector<std::string>& values) {
    setValues(name, values);
}

}  // namespace ofxhost
