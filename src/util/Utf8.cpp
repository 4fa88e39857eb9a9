/*
 * Validates UTF-8 by classifying each lead byte and bounding the byte after it, and uses the same
 * per-sequence length to escape bytes that fit no sequence. Both isValidUtf8 and escapeInvalidUtf8
 * step through the text one sequence at a time with utf8SequenceLength.
 */
#include "util/Utf8.h"

#include <cstdio>

namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        // Bytes past the end read as 0, which is never a continuation byte, so a cut sequence
        // yields 0.
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    // The range of the second byte depends on the lead; the others are
    // always continuation bytes.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    // Leads 0x80 to 0xC1 and 0xF5 to 0xFF fall to the last branch: these are continuation bytes,
    // overlong two-byte leads and leads past U+10FFFF.
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        // The narrowed second byte rules out overlong forms after E0 and surrogates after ED. For
        // example, E2 82 AC gives 3.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        // After F0 the second byte must be at least 0x90, ruling out overlong forms; after F4 it
        // must be at most 0x8F, keeping the code point at or below U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (!inRange(byte(1), low, high)) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!inRange(byte(i), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string escapeInvalidUtf8(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0) {
            // Room for a backslash, an x, two hex digits and the terminator.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            escaped += hex;
            // Only the bad byte is escaped and scanning resumes at the next one, so C3 28 becomes
            // \xC3 followed by "(".
            ++at;
        } else {
            escaped.append(text, at, length);
            at += length;
        }
    }
    return escaped;
}
