#pragma once

#include <string>
#include <vector>

#include "Diagnostic.h"

// Elements, attributes and attribute values a definition text holds that
// the format does not know (the table of definition/DefinitionSchema.h),
// each a warning at its place with the nearest known name when one is
// close. Works on any well-formed text, parsed by the plug-in or not; a
// text that is not well-formed gives nothing.
std::vector<Diagnostic> findUnknownNames(const std::string& text);

// The name of `known` nearest to `name` (by edits), if it is near enough to
// be a typo of it; empty otherwise.
std::string nearestName(const std::string& name, const std::vector<std::string>& known);
