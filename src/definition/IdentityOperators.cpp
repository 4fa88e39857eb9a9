/*
 * Turns `operator` texts into IdentityOperator values through one table, which also supplies the
 * list of known texts for messages. identityHolds then applies the chosen operator to a parameter
 * value and a constant.
 */
#include "definition/IdentityOperators.h"

namespace {

struct OperatorName {
    const char* text;
    IdentityOperator op;
};

// identityOperatorList prints the texts in this table's order.
constexpr OperatorName kOperators[] = {
    {"lessEqual", IdentityOperator::LessEqual},
    {"equal", IdentityOperator::Equal},
    {"lessThan", IdentityOperator::LessThan},
    {"greaterThan", IdentityOperator::GreaterThan},
    {"greaterEqual", IdentityOperator::GreaterEqual},
    {"notEqual", IdentityOperator::NotEqual},
};

}  // namespace

std::optional<IdentityOperator> identityOperator(const std::string& text) {
    for (const OperatorName& entry : kOperators) {
        if (text == entry.text) {
            return entry.op;
        }
    }
    return std::nullopt;
}

// The comparisons follow IEEE rules: if either side is NaN, every operator gives false except
// NotEqual, which gives true.
bool identityHolds(IdentityOperator op, double value, double constant) {
    switch (op) {
        case IdentityOperator::LessEqual:
            return value <= constant;
        case IdentityOperator::Equal:
            return value == constant;
        case IdentityOperator::LessThan:
            return value < constant;
        case IdentityOperator::GreaterThan:
            return value > constant;
        case IdentityOperator::GreaterEqual:
            return value >= constant;
        case IdentityOperator::NotEqual:
            return value != constant;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

std::string identityOperatorList() {
    std::string list;
    for (const OperatorName& entry : kOperators) {
        // A separator goes before every entry but the first: "lessEqual, equal, lessThan, ...".
        list += list.empty() ? "" : ", ";
        list += entry.text;
    }
    return list;
}
