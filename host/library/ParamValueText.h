#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "library/Param.h"

namespace ofxhost {

// The whole of `text` as a finite number, blanks around it allowed; false for
// anything else (no number, trailing words, nan, inf, beyond a double).
bool readNumberText(const std::string& text, double& number);

// Sets the value of a parameter instance from the text a user gives on the
// command line: finite numbers separated by commas (as many as the type has
// values, whole ones for integer types, each within the parameter's declared
// range), true or false for a boolean, the option index for a choice, UTF-8
// text for a string. Throws HostError naming the parameter for a text that
// does not fit.
void assignValueText(Param& param, const std::string& text);

// The current value of a parameter instance as JSON: a number or an array of
// numbers, a boolean, a text, or null for a type without a value.
nlohmann::json valueJson(const Param& param);

}  // namespace ofxhost
