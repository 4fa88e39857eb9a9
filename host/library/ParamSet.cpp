/*
 * Holds the ordered, owned parameters of one descriptor or instance, together with the plug-in's
 * edit brackets and the observer told of plug-in value changes. define adds descriptors;
 * instantiate turns a descriptor set into instances.
 */
#include "library/ParamSet.h"

#include "library/Host.h"
#include "library/StateLock.h"

namespace ofxhost {

ParamSet::ParamSet(Host& host, PropertySet& properties) : _host(host), _properties(properties) {}

ParamSet* ParamSet::fromHandle(OfxParamSetHandle handle) {
    return LiveHandles<ParamSet>::find(handle);
}

OfxParamSetHandle ParamSet::handle() const {
    return reinterpret_cast<OfxParamSetHandle>(const_cast<ParamSet*>(this));
}

// Checks run in this order: unknown type, used name, then a type the host options refuse, which
// returns the status configured for it.
OfxStatus ParamSet::define(const std::string& type, const std::string& name, Param*& param) {
    const ParamTypeInfo* info = findParamType(type);
    if (info == nullptr) {
        return kOfxStatErrUnknown;
    }
    if (find(name) != nullptr) {
        return kOfxStatErrExists;
    }
    const auto refused = _host.options().refusedParamTypes.find(type);
    if (refused != _host.options().refusedParamTypes.end()) {
        return refused->second;
    }
    // Each Param is heap-owned, so the returned pointer stays valid as the vector grows.
    _params.push_back(std::make_unique<Param>(*this, *info, name));
    param = _params.back().get();
    return kOfxStatOK;
}

Param* ParamSet::find(const std::string& name) const {
    // Linear search returning the first match; define keeps names unique.
    for (const auto& param : _params) {
        if (param->name() == name) {
            return param.get();
        }
    }
    return nullptr;
}

void ParamSet::instantiate(const ParamSet& descriptors) {
    for (const auto& descriptor : descriptors._params) {
        // Instances keep the descriptors' order and names.
        _params.push_back(std::make_unique<Param>(*this, *descriptor));
    }
}

void ParamSet::setValueObserver(ValueObserver observer) {
    StateGuard lock(stateMutex());
    _valueObserver = std::move(observer);
}

void ParamSet::pluginSetValue(Param& param) const noexcept {
    try {
        ValueObserver observer;
        {
            StateGuard lock(stateMutex());
            // Copied under the lock and called after releasing it, so the observer runs unlocked
            // and a concurrent setValueObserver cannot change it mid-call.
            observer = _valueObserver;
        }
        if (observer) {
            observer(param);
        }
    } catch (...) {
        // The plug-in's own call succeeded; what the host did next is not its concern.
    }
}

void ParamSet::beginEdit(const std::string& label) {
    StateGuard lock(stateMutex());
    ++_openEdits;
    _editMarks.push_back({true, label});
}

bool ParamSet::endEdit() {
    StateGuard lock(stateMutex());
    // An unmatched end records no mark: begin("a"), end(), end() leaves [begin "a", end], and the
    // last call returns false.
    if (_openEdits == 0) {
        return false;
    }
    --_openEdits;
    _editMarks.push_back({false, std::string()});
    return true;
}

int ParamSet::openEdits() const {
    StateGuard lock(stateMutex());
    return _openEdits;
}

std::vector<ParamSet::EditMark> ParamSet::editMarks() const {
    StateGuard lock(stateMutex());
    return _editMarks;
}

}  // namespace ofxhost
