/*
 * Implements the OFX parameter suite as a table of C callbacks over the host's Param and ParamSet
 * objects. Each entry resolves its handle through Param::fromHandle or withLive and runs its body
 * inside guarded or withLive, which yield an OfxStatus. Getters fill caller-supplied varargs
 * pointers matching the parameter's kind and dimension; setters store the values, then tell the
 * owning set through pluginSetValue outside the guard. Time plays no part: the AtTime variants
 * ignore it, derivatives are zero, integrals scale the value by the interval length and keyframe
 * calls report no keys. Edit begin and end forward to the set.
 */
#include "ParameterSuite.h"

#include <cstdarg>
#include <string>

#include "ParamSet.h"
#include "SuiteGuard.h"
#include "util/Utf8.h"

namespace ofxhost {

namespace {

// A parameter instance holding a value of some kind, or why not; descriptors
// have no value.
OfxStatus valuedInstance(OfxParamHandle handle, Param*& param) {
    param = Param::fromHandle(handle);
    if (param == nullptr || !param->isInstance()) {
        return kOfxStatErrBadHandle;
    }
    // A live instance with no value kind reports unsupported rather than a bad handle.
    if (param->type().kind == ParamValueKind::None) {
        return kOfxStatErrUnsupported;
    }
    return kOfxStatOK;
}

// Writes the current value through the pointers of a paramGetValue call,
// scaled by `factor` for numbers (1 for values, the duration for integrals).
OfxStatus readValue(Param& param, va_list args, double factor) {
    switch (param.type().kind) {
        case ParamValueKind::Int:
            // One pointer is consumed per stored number, in order, so a dimension-3 parameter
            // expects three pointer arguments. Int results truncate toward zero, and readDerived
            // keeps the factor at 1 for them.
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
            *va_arg(args, char**) = const_cast<char*>(param.text().c_str());
            return kOfxStatOK;
        case ParamValueKind::Bytes: {
            OfxBytes* bytes = va_arg(args, OfxBytes*);
            bytes->data = param.bytes().data();
            bytes->length = param.bytes().size();
            return kOfxStatOK;
        }
        case ParamValueKind::None:
            break;
    }
    return kOfxStatErrUnsupported;
}

OfxStatus writeValue(Param& param, va_list args) {
    switch (param.type().kind) {
        case ParamValueKind::Int:
            for (double& number : param.numbers()) {
                // Int arguments are read as int, as variadic promotion passes them, and stored as
                // doubles.
                number = va_arg(args, int);
            }
            return kOfxStatOK;
        case ParamValueKind::Double:
            for (double& number : param.numbers()) {
                number = va_arg(args, double);
            }
            return kOfxStatOK;
        case ParamValueKind::String: {
            const char* text = va_arg(args, const char*);
            // OFX strings are UTF-8; a host could not show or save anything else.
            if (text == nullptr || !isValidUtf8(text)) {
                return kOfxStatErrValue;
            }
            param.text() = text;
            return kOfxStatOK;
        }
        case ParamValueKind::Bytes: {
            const OfxBytes* bytes = va_arg(args, const OfxBytes*);
            // A null data pointer is accepted only with length 0, which stores empty bytes.
            if (bytes == nullptr || (bytes->data == nullptr && bytes->length > 0)) {
                return kOfxStatErrValue;
            }
            param.bytes().assign(bytes->data, bytes->data + bytes->length);
            return kOfxStatOK;
        }
        case ParamValueKind::None:
            break;
    }
    return kOfxStatErrUnsupported;
}

OfxStatus read(OfxParamHandle handle, va_list args, double factor) {
    return guarded([&] {
        Param* param = nullptr;
        const OfxStatus status = valuedInstance(handle, param);
        // A failed lookup's status is returned as it is, with no arguments read.
        return status == kOfxStatOK ? readValue(*param, args, factor) : status;
    });
}

OfxStatus write(OfxParamHandle handle, va_list args) {
    // Declared outside the guarded lambda so the notification below can still reach the parameter.
    Param* param = nullptr;
    const OfxStatus status = guarded([&] {
        const OfxStatus found = valuedInstance(handle, param);
        return found == kOfxStatOK ? writeValue(*param, args) : found;
    });
    // The observer is told only after a successful store; a failed write sends nothing.
    if (status == kOfxStatOK) {
        // Outside the guard: the observer may send the plug-in an action,
        // whose failures it reports itself.
        param->owner().pluginSetValue(*param);
    }
    return status;
}

OfxStatus paramDefine(OfxParamSetHandle handle, const char* type, const char* name,
                      OfxPropertySetHandle* properties) {
    // The name must be UTF-8; the type string is left to ParamSet::define.
    if (type == nullptr || name == nullptr || !isValidUtf8(name)) {
        return kOfxStatErrValue;
    }
    return withLive<ParamSet>(handle, [&](ParamSet& set) {
        Param* param = nullptr;
        const OfxStatus status = set.define(type, name, param);
        // The caller may pass null when it does not want the new parameter's properties.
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
    return withLive<ParamSet>(handle, [&](ParamSet& set) {
        Param* found = set.find(name);
        if (found == nullptr) {
            // An unknown name is ErrUnknown, distinct from ErrBadHandle for the set itself.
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
    const OfxStatus status = read(handle, args, 1.0);
    va_end(args);
    return status;
}

OfxStatus paramGetValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
    // The time is ignored; this reads exactly what paramGetValue reads.
    va_list args;
    va_start(args, time);
    const OfxStatus status = read(handle, args, 1.0);
    va_end(args);
    return status;
}

// Only double and colour parameters have derivatives and integrals.
OfxStatus readDerived(OfxParamHandle handle, va_list args, double factor) {
    // Checks the kind under withLive, then read resolves the handle again under its own guard; Int
    // parameters get unsupported.
    return withLive<Param>(handle, [&](Param& param) {
        return param.type().kind == ParamValueKind::Double ? read(handle, args, factor)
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
    // The value times the interval length: a value of 2.0 from time 1 to time 4 gives 6.0, and
    // reversed times give a negative result.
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
    // The time is ignored, so this sets the same single value as paramSetValue.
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
    // With no keys, every index on a valid handle is out of range.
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
    // Nothing to delete, so success on a valid handle.
    return Param::fromHandle(handle) == nullptr ? kOfxStatErrBadHandle : kOfxStatOK;
}

OfxStatus paramCopy(OfxParamHandle to, OfxParamHandle from, OfxTime, const OfxRangeD*) {
    return guarded([&] {
        Param* target = Param::fromHandle(to);
        Param* source = Param::fromHandle(from);
        if (target == nullptr || source == nullptr) {
            return kOfxStatErrBadHandle;
        }
        // Types are compared by the address of their type record, so both parameters must share
        // the same record. All three value stores are then copied whatever the kind; time and
        // range are ignored.
        if (&target->type() != &source->type()) {
            return kOfxStatErrValue;
        }
        target->numbers() = source->numbers();
        target->text() = source->text();
        target->bytes() = source->bytes();
        return kOfxStatOK;
    });
}

OfxStatus paramEditBegin(OfxParamSetHandle handle, const char* name) {
    // The name must be non-null but is otherwise unused.
    if (name == nullptr) {
        return kOfxStatErrValue;
    }
    return withLive<ParamSet>(handle, [](ParamSet& set) {
        set.beginEdit();
        return kOfxStatOK;
    });
}

OfxStatus paramEditEnd(OfxParamSetHandle handle) {
    // A false result from endEdit becomes kOfxStatFailed.
    return withLive<ParamSet>(
        handle, [](ParamSet& set) { return set.endEdit() ? kOfxStatOK : kOfxStatFailed; });
}

// Aggregate initialisation is positional, so these entries must follow the member order of
// OfxParameterSuiteV1.
const OfxParameterSuiteV1 kSuite = {
    paramDefine,      paramGetHandle,      paramSetGetPropertySet, paramGetPropertySet,
    paramGetValue,    paramGetValueAtTime, paramGetDerivative,     paramGetIntegral,
    paramSetValue,    paramSetValueAtTime, paramGetNumKeys,        paramGetKeyTime,
    paramGetKeyIndex, paramDeleteKey,      paramDeleteAllKeys,     paramCopy,
    paramEditBegin,   paramEditEnd,
};

}  // namespace

const OfxParameterSuiteV1* parameterSuite() {
    return &kSuite;
}

}  // namespace ofxhost
