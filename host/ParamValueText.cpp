/*
 * Turns command-line text into a parameter instance's value and renders an instance's value as
 * JSON. Text is split on commas into exactly as many pieces as the parameter's dimension, each
 * read with strtod; integer and choice parameters also need whole values within 32-bit int range,
 * and a choice needs an index below its option count. Booleans accept only the words true and
 * false, stored as 1 or 0, and strings must be valid UTF-8. Each refusal throws a HostError
 * quoting the parameter name and the text, with invalid bytes escaped.
 */
#include "ParamValueText.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "HostError.h"
#include "ofx/api/ofx_param.h"
#include "util/Utf8.h"

namespace ofxhost {

namespace {

[[noreturn]] void reject(const Param& param, const std::string& text, const std::string& why) {
    throw HostError("cannot set " + param.name() + " to '" + escapeInvalidUtf8(text) + "': " + why);
}

// Always yields at least one piece: "1,2" gives {"1","2"}, "" gives {""} and "1," gives {"1",""},
// whose empty piece then fails readNumber. On the last piece comma is npos and substr clamps the
// length to the end.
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

// The whole piece as a number, blanks around it allowed.
bool readNumber(const std::string& piece, double& number) {
    const char* begin = piece.c_str();
    char* end = nullptr;
    // Cleared first so an earlier ERANGE is not mistaken for this call's; an out-of-range value
    // such as "1e999" is refused.
    errno = 0;
    number = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) {
        return false;
    }
    // strtod already skips leading whitespace; only trailing spaces are allowed here, so a
    // trailing tab or "2x" fails.
    while (*end == ' ') {
        ++end;
    }
    return *end == '\0';
}

std::vector<double> numbersOf(const Param& param, const std::string& text) {
    const std::vector<std::string> parts = pieces(text);
    const int dimension = param.type().dimension;
    // A dimension-3 parameter given "1,2" is refused before any piece is parsed.
    if (static_cast<int>(parts.size()) != dimension) {
        reject(param, text, "expected " + std::to_string(dimension) + " comma-separated numbers");
    }
    std::vector<double> numbers;
    for (const std::string& part : parts) {
        double number = 0.0;
        if (!readNumber(part, number)) {
            reject(param, text, "'" + part + "' is not a number");
        }
        numbers.push_back(number);
    }
    return numbers;
}

std::vector<double> integersOf(const Param& param, const std::string& text) {
    std::vector<double> numbers = numbersOf(param, text);
    for (double number : numbers) {
        // 2.5 fails the whole-number round trip (it truncates to 2), and 3e9 is whole but above
        // the 32-bit int maximum.
        if (number != static_cast<double>(static_cast<long long>(number)) ||
            number > 2147483647.0 || number < -2147483648.0) {
            reject(param, text, "expected whole numbers");
        }
    }
    return numbers;
}

}  // namespace

void assignValueText(Param& param, const std::string& text) {
    if (!param.isInstance()) {
        throw HostError(param.name() + " is a descriptor and holds no value");
    }
    // Boolean and choice are tested by type name before the switch on value kind.
    if (param.type().is(kOfxParamTypeBoolean)) {
        if (text != "true" && text != "false") {
            reject(param, text, "expected true or false");
        }
        param.numbers() = {text == "true" ? 1.0 : 0.0};
        return;
    }
    if (param.type().is(kOfxParamTypeChoice)) {
        // integersOf already enforced the piece count, and pieces never returns an empty list, so
        // index[0] exists here.
        const std::vector<double> index = integersOf(param, text);
        const std::size_t options = param.properties().getStrings(kOfxParamPropChoiceOption).size();
        // With 3 options only indices 0, 1 and 2 pass.
        if (index[0] < 0 || index[0] >= static_cast<double>(options)) {
            reject(param, text, "the choice has " + std::to_string(options) + " options");
        }
        param.numbers() = index;
        return;
    }
    switch (param.type().kind) {
        case ParamValueKind::Int:
            param.numbers() = integersOf(param, text);
            return;
        case ParamValueKind::Double:
            param.numbers() = numbersOf(param, text);
            return;
        case ParamValueKind::String:
            // OFX strings are UTF-8; the plug-in and every reader expect nothing else.
            if (!isValidUtf8(text)) {
                reject(param, text, "not UTF-8 text");
            }
            param.text() = text;
            return;
        // Kinds with no text form fall through to the rejection after the switch.
        case ParamValueKind::Bytes:
        case ParamValueKind::None:
            break;
    }
    reject(param, text, std::string(param.type().type) + " has no value to set");
}

nlohmann::json valueJson(const Param& param) {
    if (param.type().is(kOfxParamTypeBoolean)) {
        // A boolean becomes a JSON true or false; an empty value reads as false.
        return !param.numbers().empty() && param.numbers()[0] != 0.0;
    }
    switch (param.type().kind) {
        case ParamValueKind::Int:
        case ParamValueKind::Double: {
            nlohmann::json numbers = nlohmann::json::array();
            for (double number : param.numbers()) {
                if (param.type().kind == ParamValueKind::Int) {
                    // Int values are held as doubles and emitted as JSON integers, truncated
                    // toward zero.
                    numbers.push_back(static_cast<long long>(number));
                } else {
                    numbers.push_back(number);
                }
            }
            // A single value is unwrapped: [5] becomes 5, while several values, or none, stay an
            // array.
            return numbers.size() == 1 ? numbers[0] : numbers;
        }
        case ParamValueKind::String:
            return param.text();
        case ParamValueKind::Bytes:
        case ParamValueKind::None:
            break;
    }
    // Bytes and valueless kinds render as JSON null.
    return nullptr;
}

}  // namespace ofxhost
