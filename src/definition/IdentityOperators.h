#pragma once

#include <optional>
#include <string>

// The comparisons an identity condition can make between a parameter's value
// and the condition's constant, by their `operator` texts.
enum class IdentityOperator { LessEqual, Equal, LessThan, GreaterThan, GreaterEqual, NotEqual };

// The operator of an `operator` text (exact, case-sensitive); none for any
// other text, which the instance treats as a condition that never holds.
std::optional<IdentityOperator> identityOperator(const std::string& text);

// Whether `value` compares to `constant` as `op` says.
bool identityHolds(IdentityOperator op, double value, double constant);

// The known texts, for messages: "lessEqual, equal, ...".
std::string identityOperatorList();
