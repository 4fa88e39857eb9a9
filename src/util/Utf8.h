#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 is what every text the plug-in hands a host must be (OFX strings are
// UTF-8) and what every definition must be written in.

// Length of the well-formed UTF-8 sequence that starts at byte `at` of `text`:
// 1 to 4, or 0 when the bytes there form none (a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF or a cut sequence).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

// Whether all of `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// `text` with every byte that is not part of well-formed UTF-8 written as
// \xNN, so that any name can be shown in a log line or a message.
std::string escapeInvalidUtf8(std::string_view text);
