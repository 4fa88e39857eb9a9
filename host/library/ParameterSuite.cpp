/*
 * Fills the OFX parameter suite table with C functions that check their pointer arguments, resolve
 * a handle through withState or withLive, and then read or write a Param according to its value
 * kind. Reads and writes take the value's parts from a variadic list, one pointer or value per
 * stored number, so the plug-in must pass as many as the parameter type holds. Time arguments
 * change nothing: the at-time calls act like the plain ones, derivatives come out as zero,
 * integrals as the value times the interval, and the key calls report an empty key list. A
 * successful write is passed on to the owning ParamSet once withState has returned.
 */
#include "library/ParameterSuite.h"

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

#include "library/HandedOut.h"
#include "library/Host.h"
#include "library/ParamSet.h"
#include "library/SuiteGuard.h"
#include "util/Utf8.h"

namespace ofxhost {

namespace {

// Whether `param` is an instance holding a value of some kind, or why not;
// descriptors have no value.
OfxStatus valued(const Param& param) {
    // A descriptor handle fails here before its kind is looked at, so paramGetValue on a
    // descriptor gets a bad-handle status rather than unsupported.
    if (!param.isInstance()) {
        return kOfxStatErrBadHandle;
    }
    // Kinds without a value are reported unsupported, the same status readValue and writeValue
    // give for ParamValueKind::None.
    return param.type().kind == ParamValueKind::None ? kOfxStatErrUnsupported : kOfxStatOK;
}

// Writes the current value through the pointers of a paramGetValue call,
// scaled by `factor` for numbers (1 for values, the duration for integrals).
// Texts and bytes are handed out as copies held for the calling thread.
OfxStatus readValue(const Param& param, va_list args, double factor) {
    switch (param.type().kind) {
        case ParamValueKind::Int:
            // One int pointer is consumed per stored number, so a two-value integer parameter
            // reads two int* arguments in order; the cast truncates toward zero, which leaves
            // whole stored numbers unchanged when factor is 1.
            for (double number : param.numbers()) {
                *va_arg(args, int*) = static_cast<int>(number * factor);
            }
            return kOfxStatOK;
        case ParamValueKind::Double:
            for (double number : param.numbers()) {
                *va_arg(args, double*) = number * factor;
            }
            return kOfxStatOK;
        case ParamValueKind::String:
            *va_arg(args, char**) = const_cast<char*>(handOutTexts({param.text()})[0].c_str());
            return kOfxStatOK;
        case ParamValueKind::Bytes: {
            OfxBytes* bytes = va_arg(args, OfxBytes*);
            // As with texts, data points into the handed-out copy; an empty value gives length 0.
            const std::vector<unsigned char>& held = handOutBytes(param.bytes());
            bytes->data = const_cast<unsigned char*>(held.data());
            bytes->length = held.size();
            return kOfxStatOK;
        }
        case ParamValueKind::None:
            break;
    }
    return kOfxStatErrUnsupported;
}

// The new value from the pointers of a paramSetValue call, replacing the old
// one whole.
OfxStatus writeValue(Param& param, va_list args) {
    switch (param.type().kind) {
        case ParamValueKind::Int: {
            // The current numbers are copied only for their count: each element is then
            // overwritten by one argument, so the dimension stays that of the parameter type and
            // the plug-in must pass exactly that many values.
            std::vector<double> numbers = param.numbers();
            for (double& number : numbers) {
                number = va_arg(args, int);
            }
            param.setNumbers(std::move(numbers));
            return kOfxStatOK;
        }
        case ParamValueKind::Double: {
            std::vector<double> numbers = param.numbers();
            for (double& number : numbers) {
                // A float passed through the ellipsis is promoted to double by the language, so
                // reading double is correct for float arguments too.
                number = va_arg(args, double);
            }
            param.setNumbers(std::move(numbers));
            return kOfxStatOK;
        }
        case ParamValueKind::String: {
            const char* text = va_arg(args, const char*);
            // OFX strings are UTF-8; a host could not show or save anything else.
            if (text == nullptr || !isValidUtf8(text)) {
                return kOfxStatErrValue;
            }
            param.setText(text);
            return kOfxStatOK;
        }
        case ParamValueKind::Bytes: {
            const OfxBytes* bytes = va_arg(args, const OfxBytes*);
            // A null data pointer is accepted only with length 0, which stores an empty byte
            // vector.
            if (bytes == nullptr || (bytes->data == nullptr && bytes->length > 0)) {
                return kOfxStatErrValue;
            }
            param.setBytes(std::vector<unsigned char>(bytes->data, bytes->data + bytes->length));
            return kOfxStatOK;
        }
        case ParamValueKind::None:
            break;
    }
    return kOfxStatErrUnsupported;
}

OfxStatus read(OfxParamHandle handle, va_list args, double factor) {
    return withState<Param>(handle, [&](Param& param) {
        const OfxStatus status = valued(param);
        // readValue runs only when valued reports OK; otherwise valued's status is returned as is.
        return status == kOfxStatOK ? readValue(param, args, factor) : status;
    });
}

OfxStatus write(OfxParamHandle handle, va_list args) {
    ParamSet* owner = nullptr;
    Param* written = nullptr;
    const OfxStatus status = withState<Param>(handle, [&](Param& param) {
        const OfxStatus found = valued(param);
        if (found != kOfxStatOK) {
            return found;
        }
        // The pointers are captured so that the notification below can run after withState
        // returns; they stay null on every failing path, which is why they are used only when the
        // status is OK.
        owner = &param.owner();
        written = &param;
        return writeValue(param, args);
    });
    if (status == kOfxStatOK) {
        // Outside the lock: the observer may send the plug-in an action,
        // whose failures it reports itself.
        owner->pluginSetValue(*written);
    }
    return status;
}

OfxStatus paramDefine(OfxParamSetHandle handle, const char* type, const char* name,
                      OfxPropertySetHandle* properties) {
    // The name must be valid UTF-8, while the type is only checked for null; ParamSet::define
    // decides which types it accepts.
    if (type == nullptr || name == nullptr || !isValidUtf8(name)) {
        return kOfxStatErrValue;
    }
    return withState<ParamSet>(handle, [&](ParamSet& set) {
        Param* param = nullptr;
        const OfxStatus status = set.define(type, name, param);
        // properties is optional, and param is read only on success, where define has set it.
        if (status == kOfxStatOK && properties != nullptr) {
            *properties = param->properties().handle();
        }
        return status;
    });
}

OfxStatus paramGetHandle(OfxParamSetHandle handle, const char* name, OfxParamHandle* param,
                         OfxPropertySetHandle* properties) {
    if (name == nullptr || param == nullptr) {
        return kOfxStatErrValue;
    }
    return withState<ParamSet>(handle, [&](ParamSet& set) {
        Param* found = set.find(name);
        // A name listed in HostOptions::withheldParams is reported as unknown even when the set
        // defines it, so the plug-in cannot reach that parameter.
        if (found == nullptr || set.host().options().withheldParams.count(name) != 0) {
            return kOfxStatErrUnknown;
        }
        *param = found->handle();
        if (properties != nullptr) {
            *properties = found->properties().handle();
        }
        return kOfxStatOK;
    });
}

OfxStatus paramSetGetPropertySet(OfxParamSetHandle handle, OfxPropertySetHandle* properties) {
    if (properties == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<ParamSet>(handle, [&](ParamSet& set) {
        *properties = set.properties().handle();
        return kOfxStatOK;
    });
}

OfxStatus paramGetPropertySet(OfxParamHandle handle, OfxPropertySetHandle* properties) {
    if (properties == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<Param>(handle, [&](Param& param) {
        *properties = param.properties().handle();
        return kOfxStatOK;
    });
}

OfxStatus paramGetValue(OfxParamHandle handle, ...) {
    va_list args;
    va_start(args, handle);
    // A factor of 1.0 returns the stored value unchanged.
    const OfxStatus status = read(handle, args, 1.0);
    va_end(args);
    return status;
}

OfxStatus paramGetValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
    va_list args;
    va_start(args, time);
    // time is not passed on, so this gives exactly what paramGetValue gives.
    const OfxStatus status = read(handle, args, 1.0);
    va_end(args);
    return status;
}

// Only double and colour parameters have derivatives and integrals.
OfxStatus readDerived(OfxParamHandle handle, va_list args, double factor) {
    return withState<Param>(handle, [&](Param& param) {
        const OfxStatus status = valued(param);
        if (status != kOfxStatOK) {
            return status;
        }
        // Integer, string and bytes parameters get unsupported here even though paramGetValue can
        // read them.
        return param.type().kind == ParamValueKind::Double ? readValue(param, args, factor)
                                                           : kOfxStatErrUnsupported;
    });
}

OfxStatus paramGetDerivative(OfxParamHandle handle, OfxTime time, ...) {
    va_list args;
    va_start(args, time);
    // A value that never changes has a zero derivative.
    const OfxStatus status = readDerived(handle, args, 0.0);
    va_end(args);
    return status;
}

OfxStatus paramGetIntegral(OfxParamHandle handle, OfxTime time1, OfxTime time2, ...) {
    va_list args;
    va_start(args, time2);
    // The stored value times the interval length: a double value of 2.5 from time 10 to 14 yields
    // 2.5 * 4 = 10.0; a reversed interval gives a negative result.
    const OfxStatus status = readDerived(handle, args, time2 - time1);
    va_end(args);
    return status;
}

OfxStatus paramSetValue(OfxParamHandle handle, ...) {
    va_list args;
    va_start(args, handle);
    const OfxStatus status = write(handle, args);
    va_end(args);
    return status;
}

OfxStatus paramSetValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
    va_list args;
    va_start(args, time);
    // time is not used, so this replaces the single value and notifies the owner just as
    // paramSetValue does.
    const OfxStatus status = write(handle, args);
    va_end(args);
    return status;
}

OfxStatus paramGetNumKeys(OfxParamHandle handle, unsigned int* count) {
    if (count == nullptr) {
        return kOfxStatErrValue;
    }
    if (Param::fromHandle(handle) == nullptr) {
        return kOfxStatErrBadHandle;
    }
    *count = 0;
    return kOfxStatOK;
}

OfxStatus paramGetKeyTime(OfxParamHandle handle, unsigned int, OfxTime*) {
    return Param::fromHandle(handle) == nullptr ? kOfxStatErrBadHandle : kOfxStatErrBadIndex;
}

OfxStatus paramGetKeyIndex(OfxParamHandle handle, OfxTime, int, int* index) {
    if (index == nullptr) {
        return kOfxStatErrValue;
    }
    if (Param::fromHandle(handle) == nullptr) {
        return kOfxStatErrBadHandle;
    }
    *index = -1;
    return kOfxStatFailed;
}

OfxStatus paramDeleteKey(OfxParamHandle handle, OfxTime) {
    return Param::fromHandle(handle) == nullptr ? kOfxStatErrBadHandle : kOfxStatErrBadIndex;
}

OfxStatus paramDeleteAllKeys(OfxParamHandle handle) {
    // With no keys there is nothing to delete, so any live handle succeeds.
    return Param::fromHandle(handle) == nullptr ? kOfxStatErrBadHandle : kOfxStatOK;
}

OfxStatus paramCopy(OfxParamHandle to, OfxParamHandle from, OfxTime, const OfxRangeD*) {
    return guarded([&] {
        // One lock covers resolving both handles and copying, so neither parameter can change
        // partway through.
        StateGuard lock(stateMutex());
        Param* target = Param::fromHandle(to);
        Param* source = Param::fromHandle(from);
        if (target == nullptr || source == nullptr) {
            return kOfxStatErrBadHandle;
        }
        // Types are compared by object address, so only parameters sharing one type object can be
        // copied; the time and range arguments are not used, and the whole current value is taken.
        if (&target->type() != &source->type()) {
            return kOfxStatErrValue;
        }
        // All three stores are copied whatever the kind, so the target ends up with the source's
        // numbers, text and bytes; no pluginSetValue notification is sent here, unlike in write.
        target->setNumbers(source->numbers());
        target->setText(source->text());
        target->setBytes(source->bytes());
        return kOfxStatOK;
    });
}

OfxStatus paramEditBegin(OfxParamSetHandle handle, const char* name) {
    if (name == nullptr) {
        return kOfxStatErrValue;
    }
    return withState<ParamSet>(handle, [name](ParamSet& set) {
        // The edit name is passed on as given; the call reports OK whenever the handle resolves.
        set.beginEdit(name);
        return kOfxStatOK;
    });
}

OfxStatus paramEditEnd(OfxParamSetHandle handle) {
    return withState<ParamSet>(
        handle, [](ParamSet& set) { return set.endEdit() ? kOfxStatOK : kOfxStatFailed; });
}

// Initializer order follows the fields of OfxParameterSuiteV1, so each function lands in the slot
// the plug-in calls by position.
const OfxParameterSuiteV1 kSuite = {
    paramDefine,      paramGetHandle,      paramSetGetPropertySet, paramGetPropertySet,
    paramGetValue,    paramGetValueAtTime, paramGetDerivative,     paramGetIntegral,
    paramSetValue,    paramSetValueAtTime, paramGetNumKeys,        paramGetKeyTime,
    paramGetKeyIndex, paramDeleteKey,      paramDeleteAllKeys,     paramCopy,
    paramEditBegin,   paramEditEnd,
};

}  // namespace

const OfxParameterSuiteV1* parameterSuite() {
    // The table is a namespace-scope constant, so every caller gets the same address for the life
    // of the program.
    return &kSuite;
}

}  // namespace ofxhost
