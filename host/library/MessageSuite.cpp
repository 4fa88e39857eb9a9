/*
 * Implements the message suite. message and setPersistentMessage collect their variable arguments
 * and hand them to deliver, which formats the text and checks it. The result goes to the owning
 * host's MessageLog, or, when the handle is no live effect, is printed to standard error without
 * being kept. Persistent messages need a live effect instance, and clearing only checks that
 * handle.
 */
#include "library/MessageSuite.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "library/Host.h"
#include "library/ImageEffect.h"
#include "library/SuiteGuard.h"
#include "util/Utf8.h"

namespace ofxhost {

namespace {

std::string format(const char* pattern, va_list args) {
    va_list measure;
    va_copy(measure, args);
    // The first pass, with a null buffer, only measures. It uses a copy because a va_list cannot
    // be reused after vsnprintf has consumed it.
    const int length = std::vsnprintf(nullptr, 0, pattern, measure);
    va_end(measure);
    // An empty result and a formatting error both give empty text.
    if (length <= 0) {
        return {};
    }
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, args);
    return text.data();
}

OfxStatus deliver(void* handle, const char* type, const char* id, const char* pattern, va_list args,
                  bool persistent) {
    if (type == nullptr || pattern == nullptr) {
        return kOfxStatErrValue;
    }
    return guarded([&] {
        ImageEffect* effect = ImageEffect::fromHandle(static_cast<OfxImageEffectHandle>(handle));
        // Non-persistent messages accept any handle, including null.
        if (persistent && (effect == nullptr || effect->kind() != ImageEffect::Kind::Instance)) {
            return kOfxStatErrBadHandle;
        }
        Message message{type, id == nullptr ? "" : id, format(pattern, args), persistent};
        // OFX strings are UTF-8: a text that is not cannot be shown as it is.
        if (!isValidUtf8(message.text) || !isValidUtf8(message.id)) {
            return kOfxStatErrValue;
        }
        if (effect != nullptr) {
            effect->host().messages().add(std::move(message));
        } else {
            MessageLog::print(message, std::cerr);
        }
        // A question type reports kOfxStatFailed; every other type reports kOfxStatOK, even when
        // the message was only printed.
        return std::strcmp(type, kOfxMessageQuestion) == 0 ? kOfxStatFailed : kOfxStatOK;
    });
}

OfxStatus message(void* handle, const char* type, const char* id, const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    const OfxStatus status = deliver(handle, type, id, pattern, args, false);
    va_end(args);
    return status;
}

OfxStatus setPersistentMessage(void* handle, const char* type, const char* id, const char* pattern,
                               ...) {
    va_list args;
    va_start(args, pattern);
    const OfxStatus status = deliver(handle, type, id, pattern, args, true);
    va_end(args);
    return status;
}

OfxStatus clearPersistentMessage(void* handle) {
    // Only validates the handle; no stored message is changed.
    const ImageEffect* effect = ImageEffect::fromHandle(static_cast<OfxImageEffectHandle>(handle));
    return effect != nullptr && effect->kind() == ImageEffect::Kind::Instance
               ? kOfxStatOK
               : kOfxStatErrBadHandle;
}

const OfxMessageSuiteV2 kSuite = {message, setPersistentMessage, clearPersistentMessage};

}  // namespace

const OfxMessageSuiteV2* messageSuite() {
    return &kSuite;
}

}  // namespace ofxhost
