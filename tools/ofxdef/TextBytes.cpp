/*
 * Walks the text one UTF-8 sequence at a time and returns an error at the offset of the first NUL
 * byte or the first byte that starts no valid sequence.
 */
#include "TextBytes.h"

#include <cstdio>

#include "util/Utf8.h"

std::optional<Diagnostic> findBadByte(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\0') {
            return Diagnostic{Diagnostic::Severity::Error, static_cast<std::ptrdiff_t>(at),
                              "NUL byte; a definition is text"};
        }
        const std::size_t length = utf8SequenceLength(text, at);
        // A length of 0 means no valid sequence starts here; the offset reported is that of its
        // first byte.
        if (length == 0) {
            char message[96];
            std::snprintf(message, sizeof message,
                          "byte 0x%02X is not valid UTF-8; a definition must be UTF-8 text",
                          static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            return Diagnostic{Diagnostic::Severity::Error, static_cast<std::ptrdiff_t>(at),
                              message};
        }
        // The walk skips whole sequences, so continuation bytes are never judged on their own.
        at += length;
    }
    return std::nullopt;
}
