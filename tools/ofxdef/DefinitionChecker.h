#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Diagnostic.h"

class XMLEffectDefinition;

// What a definition says that the parser accepts but the plug-in would ignore
// or misread: unknown parameter types and identity operators, identity
// conditions, overlays and execution counts bound to missing or unsuitable
// parameters, numbers that do not read as numbers, repeated names, and, given
// the kernel stems the build has launchers for, CUDA kernels without one.
// For an effect that is `rendered`, a process without a CUDA kernel (the
// only kind both back-ends run) is an error.
// Numbers
// out of range (1e999, nan, -inf) are errors; everything else is a warning.
//
// `definition` must be the successful parse of `text`. Findings come in the
// order of the places they point at.
// `lines` indexes `text`.
std::vector<Diagnostic> findDefinitionProblems(
    const std::string& text, const LineIndex& lines, const XMLEffectDefinition& definition,
    const std::optional<std::set<std::string>>& launchers = std::nullopt, bool rendered = true);
