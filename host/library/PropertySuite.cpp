/*
 * Implements the OFX property suite over PropertySet objects. Each entry point first checks its
 * pointer arguments, then reaches the set behind the handle through withState, so the state lock
 * is held while the property is found and used. Reads go through withProperty and copy values out
 * one index at a time, with strings handed out as held copies. Writes go through
 * withWritableProperty, which applies the set's refused-write status first, and a successful write
 * then copies the new values into the named follower properties. propertySuite hands out the
 * function table.
 */
#include "library/PropertySuite.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "library/HandedOut.h"
#include "library/PropertySet.h"
#include "library/SuiteGuard.h"
#include "ofx/api/ofx_param.h"
#include "util/Utf8.h"

namespace ofxhost {

namespace {

// Finds the property or reports why not; the state lock is held throughout.
template <typename Use>
OfxStatus withProperty(OfxPropertySetHandle handle, const char* name, Use&& use) {
    // A name the set does not define answers kOfxStatErrUnknown without calling `use`; otherwise
    // the status `use` returns is passed back unchanged.
    return withState<PropertySet>(handle, [&](PropertySet& set) {
        Property* property = set.find(name);
        return property == nullptr ? kOfxStatErrUnknown : use(*property);
    });
}

// Setting a label also sets the short and long labels, and setting a range
// limit also sets the matching display limit, as the OFX standard describes.
void updateFollowers(OfxPropertySetHandle handle, const char* name) {
    // Built once on first use. Each key is a leader, and its list holds the properties that take
    // its values after a successful write.
    static const std::map<std::string, std::vector<std::string>> followers = {
        {kOfxPropLabel, {kOfxPropShortLabel, kOfxPropLongLabel}},
        {kOfxParamPropMin, {kOfxParamPropDisplayMin}},
        {kOfxParamPropMax, {kOfxParamPropDisplayMax}},
    };
    const auto it = followers.find(name);
    // Most names have no followers, so most writes end here.
    if (it == followers.end()) {
        return;
    }
    // Runs inside the write's callback, so the lock is still held. The set is found again from the
    // handle because the callback is given only the Property. `leader` cannot be null because the
    // write to it has just succeeded. Followers the set does not define are skipped: writing
    // kOfxParamPropMin on a set without kOfxParamPropDisplayMin changes only the minimum.
    PropertySet* set = PropertySet::fromHandle(handle);
    const Property* leader = set->find(name);
    for (const std::string& follower : it->second) {
        if (Property* property = set->find(follower.c_str())) {
            property->copyValuesFrom(*leader);
        }
    }
}

// Finds the property for a plug-in write, or reports why not; the state lock
// is held throughout.
template <typename Use>
OfxStatus withWritableProperty(OfxPropertySetHandle handle, const char* name, Use&& use) {
    return withState<PropertySet>(handle, [&](PropertySet& set) {
        // The refusal is checked before the lookup, so a refused name answers its configured
        // status even where find would fail.
        const OfxStatus refusal = set.writeRefusal(name);
        if (refusal != kOfxStatOK) {
            return refusal;
        }
        Property* property = set.find(name);
        return property == nullptr ? kOfxStatErrUnknown : use(*property);
    });
}

// Followers are updated only on kOfxStatOK, so a write with a bad index or the wrong type leaves
// them as they were.
template <typename T>
OfxStatus setOne(OfxPropertySetHandle handle, const char* name, int index, T value) {
    return withWritableProperty(handle, name, [&](Property& p) {
        const OfxStatus status = p.set(index, value);
        if (status == kOfxStatOK) {
            updateFollowers(handle, name);
        }
        return status;
    });
}

// Whether `count` fits the property is judged by setN, and followers change only if it accepts.
template <typename T>
OfxStatus setMany(OfxPropertySetHandle handle, const char* name, int count, const T* values) {
    return withWritableProperty(handle, name, [&](Property& p) {
        const OfxStatus status = p.setN(count, values);
        if (status == kOfxStatOK) {
            updateFollowers(handle, name);
        }
        return status;
    });
}

// Copies values `first` to `first + count - 1` of a property to `out`.
template <typename T, typename Out>
OfxStatus copyOut(const Property& p, int first, int count, Out* out) {
    // Stops at the first index get rejects, after the earlier elements of `out` are already
    // written. For example, first 0 and count 3 on a property of dimension 2 fill out[0] and
    // out[1], then return the status for index 2.
    for (int i = 0; i < count; ++i) {
        const T* value = nullptr;
        const OfxStatus status = p.get(first + i, value);
        if (status != kOfxStatOK) {
            return status;
        }
        out[i] = *value;
    }
    return kOfxStatOK;
}

// Texts are handed out as copies held for the calling thread: another thread
// may change the property before the plug-in has copied them.
template <>
OfxStatus copyOut<std::string, char*>(const Property& p, int first, int count, char** out) {
    std::vector<std::string> texts;
    // All texts are collected first, so a rejected index returns before anything is handed out and
    // `out` stays untouched.
    for (int i = 0; i < count; ++i) {
        const std::string* value = nullptr;
        const OfxStatus status = p.get(first + i, value);
        if (status != kOfxStatOK) {
            return status;
        }
        texts.push_back(*value);
    }
    const std::vector<std::string>& held = handOutTexts(std::move(texts));
    for (int i = 0; i < count; ++i) {
        // The cast is needed only because the OFX signature takes char**. The pointers lead into
        // the held copies, and the plug-in must not write through them.
        out[i] = const_cast<char*>(held[static_cast<std::size_t>(i)].c_str());
    }
    return kOfxStatOK;
}

template <typename T, typename Out>
OfxStatus getOne(OfxPropertySetHandle handle, const char* name, int index, Out* out) {
    // A null destination is refused before the lock is taken. The index is judged by Property::get
    // inside copyOut.
    if (out == nullptr) {
        return kOfxStatErrValue;
    }
    return withProperty(handle, name,
                        [&](Property& p) { return copyOut<T, Out>(p, index, 1, out); });
}

template <typename T, typename Out>
OfxStatus getMany(OfxPropertySetHandle handle, const char* name, int count, Out* out) {
    // A count of 0 with a null array is allowed and copies nothing.
    if (count > 0 && out == nullptr) {
        return kOfxStatErrValue;
    }
    return withProperty(handle, name, [&](Property& p) {
        // A negative count or one above the dimension fails before anything is copied. On a
        // property of dimension 3, a count of 4 gives kOfxStatErrBadIndex, while a count of 2
        // copies indices 0 and 1.
        if (count < 0 || count > p.dimension()) {
            return kOfxStatErrBadIndex;
        }
        return copyOut<T, Out>(p, 0, count, out);
    });
}

OfxStatus propSetPointer(OfxPropertySetHandle h, const char* name, int index, void* value) {
    return setOne<void*>(h, name, index, value);
}

// OFX strings are UTF-8; anything else is refused here rather than breaking
// whatever shows the value later.
bool isText(const char* value) {
    // A null pointer counts as no text, so it is refused with kOfxStatErrValue like an invalid
    // byte sequence.
    return value != nullptr && isValidUtf8(value);
}

OfxStatus propSetString(OfxPropertySetHandle h, const char* name, int index, const char* value) {
    // Checked before the lock, so bad text answers kOfxStatErrValue even for a name the set does
    // not define.
    if (!isText(value)) {
        return kOfxStatErrValue;
    }
    return setOne<std::string>(h, name, index, value);
}

OfxStatus propSetDouble(OfxPropertySetHandle h, const char* name, int index, double value) {
    return setOne<double>(h, name, index, value);
}

OfxStatus propSetInt(OfxPropertySetHandle h, const char* name, int index, int value) {
    return setOne<int>(h, name, index, value);
}

OfxStatus propSetPointerN(OfxPropertySetHandle h, const char* name, int count,
                          void* const* values) {
    return setMany<void*>(h, name, count, values);
}

OfxStatus propSetStringN(OfxPropertySetHandle h, const char* name, int count,
                         const char* const* values) {
    // A null array with a positive count is refused. A count of zero or less goes on to setN to be
    // judged.
    if (count > 0 && values == nullptr) {
        return kOfxStatErrValue;
    }
    return guarded([&] {
        // Every element is checked and copied before the write, so one invalid string refuses the
        // whole write and no value changes.
        std::vector<std::string> copies;
        for (int i = 0; i < count; ++i) {
            if (!isText(values[i])) {
                return kOfxStatErrValue;
            }
            copies.emplace_back(values[i]);
        }
        return setMany<std::string>(h, name, count, copies.data());
    });
}

OfxStatus propSetDoubleN(OfxPropertySetHandle h, const char* name, int count,
                         const double* values) {
    return setMany<double>(h, name, count, values);
}

OfxStatus propSetIntN(OfxPropertySetHandle h, const char* name, int count, const int* values) {
    return setMany<int>(h, name, count, values);
}

OfxStatus propGetPointer(OfxPropertySetHandle h, const char* name, int index, void** value) {
    return getOne<void*>(h, name, index, value);
}

OfxStatus propGetString(OfxPropertySetHandle h, const char* name, int index, char** value) {
    return getOne<std::string>(h, name, index, value);
}

OfxStatus propGetDouble(OfxPropertySetHandle h, const char* name, int index, double* value) {
    return getOne<double>(h, name, index, value);
}

OfxStatus propGetInt(OfxPropertySetHandle h, const char* name, int index, int* value) {
    return getOne<int>(h, name, index, value);
}

OfxStatus propGetPointerN(OfxPropertySetHandle h, const char* name, int count, void** values) {
    return getMany<void*>(h, name, count, values);
}

OfxStatus propGetStringN(OfxPropertySetHandle h, const char* name, int count, char** values) {
    return getMany<std::string>(h, name, count, values);
}

OfxStatus propGetDoubleN(OfxPropertySetHandle h, const char* name, int count, double* values) {
    return getMany<double>(h, name, count, values);
}

OfxStatus propGetIntN(OfxPropertySetHandle h, const char* name, int count, int* values) {
    return getMany<int>(h, name, count, values);
}

OfxStatus propReset(OfxPropertySetHandle h, const char* name) {
    // Uses withProperty rather than withWritableProperty, so refused names can still be reset, and
    // followers are not updated.
    return withProperty(h, name, [](Property& p) {
        p.reset();
        return kOfxStatOK;
    });
}

OfxStatus propGetDimension(OfxPropertySetHandle h, const char* name, int* count) {
    if (count == nullptr) {
        return kOfxStatErrValue;
    }
    return withProperty(h, name, [&](Property& p) {
        *count = p.dimension();
        return kOfxStatOK;
    });
}

// The braces fill the suite's members in order, so this list must follow the member order of
// OfxPropertySuiteV1.
const OfxPropertySuiteV1 kSuite = {
    propSetPointer, propSetString,  propSetDouble,    propSetInt,     propSetPointerN,
    propSetStringN, propSetDoubleN, propSetIntN,      propGetPointer, propGetString,
    propGetDouble,  propGetInt,     propGetPointerN,  propGetStringN, propGetDoubleN,
    propGetIntN,    propReset,      propGetDimension,
};

}  // namespace

// Points to a namespace-scope constant, so the table stays valid for the whole program.
const OfxPropertySuiteV1* propertySuite() {
    return &kSuite;
}

}  // namespace ofxhost
