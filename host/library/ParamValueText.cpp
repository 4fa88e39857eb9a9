/*
 * Converts between parameter values and text or JSON. assignValueText parses a user's text
 * according to the parameter type and checks count, integrality, choice bounds, declared range or
 * UTF-8. On failure it throws a HostError naming the parameter and the text. valueJson renders an
 * instance's value back out.
 */
#include "library/ParamValueText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <utility>
#include <vector>

#include "library/HostError.h"
#include "ofx/api/ofx_param.h"
#include "util/Utf8.h"

namespace ofxhost {

namespace {

[[noreturn]] void reject(const Param& param, const std::string& text, const std::string& why) {
    throw HostError("cannot set " + param.name() + " to '" + escapeInvalidUtf8(text) + "': " + why);
}

// Splits on every comma and keeps empty pieces: "1,2" gives {"1", "2"}, "" gives {""} and "1,"
// gives {"1", ""}.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        result.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return result;
        }
        start = comma + 1;
    }
}

std::string shortNumber(double number) {
    std::ostringstream text;
    // The classic locale keeps '.' as the decimal point. Default stream precision prints six
    // significant digits, so DBL_MAX shows as 1.79769e+308.
    text.imbue(std::locale::classic());
    text << number;
    return text.str();
}

// Each number within the parameter's declared range, when it has one (what a
// host clamps a user's edit to).
void checkRange(const Param& param, const std::string& text, const std::vector<double>& numbers) {
    const PropertySet& properties = param.properties();
    // As defined, only integer and double types have a min and max, so colours, booleans and
    // choices pass unchecked.
    if (!properties.has(kOfxParamPropMin) || !properties.has(kOfxParamPropMax)) {
        return;
    }
    const bool integer = param.type().kind == ParamValueKind::Int;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int index = static_cast<int>(i);
        // Integer bounds are read as ints and double bounds as doubles, index by index: an Integer
        // with max 10 given "11" is rejected.
        const double min = integer ? properties.getInt(kOfxParamPropMin, index)
                                   : properties.getDouble(kOfxParamPropMin, index);
        const double max = integer ? properties.getInt(kOfxParamPropMax, index)
                                   : properties.getDouble(kOfxParamPropMax, index);
        if (numbers[i] < min || numbers[i] > max) {
            reject(param, text,
                   shortNumber(numbers[i]) + " is outside the range " + shortNumber(min) + " to " +
                       shortNumber(max));
        }
    }
}

std::vector<double> numbersOf(const Param& param, const std::string& text) {
    const std::vector<std::string> parts = pieces(text);
    const int dimension = param.type().dimension;
    // The piece count must equal the dimension: a Double2D given "1" or "1,2,3" is rejected before
    // any number is read.
    if (static_cast<int>(parts.size()) != dimension) {
        reject(param, text, "expected " + std::to_string(dimension) + " comma-separated numbers");
    }
    std::vector<double> numbers;
    for (const std::string& part : parts) {
        double number = 0.0;
        if (!readNumberText(part, number)) {
            reject(param, text, "'" + part + "' is not a finite number");
        }
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<double> integersOf(const Param& param, const std::string& text) {
    std::vector<double> numbers = numbersOf(param, text);
    for (double number : numbers) {
        // Range first: only then is the number known to fit an integer.
        if (number > 2147483647.0 || number < -2147483648.0 || number != std::trunc(number)) {
            reject(param, text, "expected whole numbers from -2147483648 to 2147483647");
        }
    }
    return numbers;
}

}  // namespace

bool readNumberText(const std::string& text, double& number) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    // strtod skips leading whitespace; errno is cleared first so that ERANGE reflects only this
    // call.
    number = std::strtod(begin, &end);
    // Rejects text with no digits, overflow or underflow reported as ERANGE, and infinities or NaN
    // written as text.
    if (end == begin || errno == ERANGE || !std::isfinite(number)) {
        return false;
    }
    // Trailing spaces are allowed and anything else is not: " 1.5 " reads 1.5, while "1.5x" fails.
    while (*end == ' ') {
        ++end;
    }
    return *end == '\0';
}

void assignValueText(Param& param, const std::string& text) {
    if (!param.isInstance()) {
        throw HostError(param.name() + " is a descriptor and holds no value");
    }
    // Boolean and Choice are tested before the kind switch because both have the Int kind and
    // would otherwise be parsed as plain integers.
    if (param.type().is(kOfxParamTypeBoolean)) {
        if (text != "true" && text != "false") {
            reject(param, text, "expected true or false");
        }
        param.setNumbers({text == "true" ? 1.0 : 0.0});
        return;
    }
    if (param.type().is(kOfxParamTypeChoice)) {
        const std::vector<double> index = integersOf(param, text);
        const std::size_t options = param.properties().getStrings(kOfxParamPropChoiceOption).size();
        // Choices are bounded by their option count, not by min and max: with 3 options, "3" is
        // rejected.
        if (index[0] < 0 || index[0] >= static_cast<double>(options)) {
            reject(param, text, "the choice has " + std::to_string(options) + " options");
        }
        param.setNumbers(index);
        return;
    }
    switch (param.type().kind) {
        case ParamValueKind::Int: {
            std::vector<double> numbers = integersOf(param, text);
            checkRange(param, text, numbers);
            param.setNumbers(std::move(numbers));
            return;
        }
        case ParamValueKind::Double: {
            std::vector<double> numbers = numbersOf(param, text);
            checkRange(param, text, numbers);
            param.setNumbers(std::move(numbers));
            return;
        }
        // StrChoice and Custom share this branch with String.
        case ParamValueKind::String:
            // OFX strings are UTF-8; the plug-in and every reader expect nothing else.
            if (!isValidUtf8(text)) {
                reject(param, text, "not UTF-8 text");
            }
            param.setText(text);
            return;
        case ParamValueKind::Bytes:
        case ParamValueKind::None:
            break;
    }
    // Bytes and valueless types cannot be set from text.
    reject(param, text, std::string(param.type().type) + " has no value to set");
}

nlohmann::json valueJson(const Param& param) {
    if (param.type().is(kOfxParamTypeBoolean)) {
        const std::vector<double> numbers = param.numbers();
        // A boolean becomes JSON true or false, not a number.
        return !numbers.empty() && numbers[0] != 0.0;
    }
    switch (param.type().kind) {
        case ParamValueKind::Int:
        case ParamValueKind::Double: {
            nlohmann::json numbers = nlohmann::json::array();
            for (double number : param.numbers()) {
                if (param.type().kind == ParamValueKind::Int) {
                    // Int values are held exactly as doubles, so the cast gives the integer back.
                    numbers.push_back(static_cast<long long>(number));
                } else {
                    numbers.push_back(number);
                }
            }
            // A single value is unwrapped: an Integer gives 5, while a Double2D gives [1.5, 2].
            return numbers.size() == 1 ? numbers[0] : numbers;
        }
        case ParamValueKind::String:
            return param.text();
        case ParamValueKind::Bytes:
        case ParamValueKind::None:
            break;
    }
    // Bytes and valueless types render as JSON null.
    return nullptr;
}

}  // namespace ofxhost
