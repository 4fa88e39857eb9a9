#pragma once

#include <optional>
#include <string>

#include "Diagnostic.h"

// The first byte of `text` that a definition cannot hold, as an error: a NUL
// (the plug-in's text constant would end there) or a byte that is not part of
// well-formed UTF-8 (overlong forms and surrogates included). None when the
// whole text is clean.
std::optional<Diagnostic> findBadByte(const std::string& text);
