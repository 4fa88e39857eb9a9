/*
 * Implements a tagged parameter value whose accessors switch on the type tag and convert leniently
 * without throwing. Constructors set the tag and fill exactly one store: the scalar union, the
 * text, or the four vector components. Text is read and printed by helpers that ignore the process
 * locale; unreadable or out-of-range text converts to zero. Vector kinds read as 0 or false
 * through the scalar accessors. component and asVecN read the stored components whatever the tag,
 * so a scalar value gives zeros there.
 */
#include "definition/ParameterValue.h"

#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "util/CLocale.h"

namespace {

// Text conversions ignore the process's locale (to_chars has none; the
// readers take the C locale), so "0.5" reads and prints the same under a
// comma-decimal locale.

// "%f": six decimals, no exponent.
std::string fixedText(double value) {
    // Room for the 309 integer digits of the largest double, sign, point and decimals.
    char text[352];
    // With a fixed format and no exponent, 0.5 prints "0.500000" and 1e300 prints all of its
    // integer digits.
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

double parseDouble(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // Clearing errno first keeps an earlier call's ERANGE from failing a good read.
    errno = 0;
    const double value = ::strtod_l(begin, &end, cLocale());
    // If end equals begin, no digits were read: "" and "abc" give 0.0. An overflow such as "1e999"
    // also gives 0.0 instead of HUGE_VAL. Trailing text is accepted, so "2.5px" reads 2.5.
    if (end == begin || errno == ERANGE) {
        return 0.0;
    }
    return value;
}

int parseInt(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = ::strtol_l(begin, &end, 10, cLocale());
    // long can be wider than 32 bits, so "3000000000" passes strtol_l but is refused here and
    // gives 0. As with doubles, "42abc" reads 42.
    if (end == begin || errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<int>(value);
}

// A plain cast of NaN or of a double beyond the int range is undefined.
int truncateToInt(double value) {
    // 2147483648.0 is 2^31, the first whole double above the int range. The lower bound sits one
    // below -2^31, so -2147483648.9 still truncates to -2147483648. For example, 3e9 gives INT_MAX
    // and -2.7 gives -2.
    constexpr double kAboveMax = 2147483648.0;
    constexpr double kBelowMin = -2147483649.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kAboveMax) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= kBelowMin) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<int>(value);
}

bool parseBool(const std::string& text) {
    if (text == "true" || text == "True" || text == "TRUE" || text == "1") {
        return true;
    }
    if (text == "false" || text == "False" || text == "FALSE" || text == "0") {
        return false;
    }
    // Any other non-empty text counts as true, so "yes", "no" and "FaLsE" all give true; only
    // empty text gives false.
    return !text.empty();
}

}  // namespace

// The tag already defaults to Double, so only the union slot is written.
ParameterValue::ParameterValue(double value) {
    _number.d = value;
}

ParameterValue::ParameterValue(int value) : _type(Type::Int) {
    _number.i = value;
}

ParameterValue::ParameterValue(bool value) : _type(Type::Bool) {
    _number.b = value;
}

ParameterValue::ParameterValue(std::string value) : _type(Type::String), _text(std::move(value)) {}

// A null pointer gives an empty String value instead of building a std::string from null.
ParameterValue::ParameterValue(const char* value)
    : ParameterValue(std::string(value != nullptr ? value : "")) {}

ParameterValue::ParameterValue(double x, double y) : _type(Type::Vec2), _x(x), _y(y) {}

ParameterValue::ParameterValue(double x, double y, double z)
    : _type(Type::Vec3), _x(x), _y(y), _z(z) {}

ParameterValue::ParameterValue(double x, double y, double z, double w)
    : _type(Type::Vec4), _x(x), _y(y), _z(z), _w(w) {}

std::string ParameterValue::getType() const {
    switch (_type) {
        case Type::Double:
            return "double";
        case Type::Int:
            return "int";
        case Type::Bool:
            return "bool";
        case Type::String:
            return "string";
        case Type::Vec2:
            return "vec2";
        case Type::Vec3:
            return "vec3";
        case Type::Vec4:
            return "vec4";
    }
    // Reached only when the tag holds a value outside the enumerators.
    return "unknown";
}

double ParameterValue::asDouble() const {
    switch (_type) {
        case Type::Double:
            return _number.d;
        case Type::Int:
            return _number.i;
        case Type::Bool:
            return _number.b ? 1.0 : 0.0;
        case Type::String:
            return parseDouble(_text);
        case Type::Vec2:
        case Type::Vec3:
        case Type::Vec4:
            // Vector kinds have no scalar reading and fall through to 0.0.
            break;
    }
    return 0.0;
}

int ParameterValue::asInt() const {
    switch (_type) {
        case Type::Double:
            return truncateToInt(_number.d);
        case Type::Int:
            return _number.i;
        case Type::Bool:
            return _number.b ? 1 : 0;
        case Type::String:
            return parseInt(_text);
        case Type::Vec2:
        case Type::Vec3:
        case Type::Vec4:
            break;
    }
    return 0;
}

bool ParameterValue::asBool() const {
    switch (_type) {
        case Type::Double:
            // NaN compares unequal, so it reads as true.
            return _number.d != 0.0;
        case Type::Int:
            return _number.i != 0;
        case Type::Bool:
            return _number.b;
        case Type::String:
            return parseBool(_text);
        case Type::Vec2:
        case Type::Vec3:
        case Type::Vec4:
            break;
    }
    return false;
}

float ParameterValue::asFloat() const {
    // Every kind goes through asDouble, so a String is parsed first and then narrowed.
    return static_cast<float>(asDouble());
}

std::string ParameterValue::asString() const {
    switch (_type) {
        case Type::Double:
            return fixedText(_number.d);
        case Type::Int:
            return std::to_string(_number.i);
        case Type::Bool:
            return _number.b ? "true" : "false";
        case Type::String:
            return _text;
        case Type::Vec2:
            // Vec2(1, 0.5) prints "(1.000000, 0.500000)".
            return "(" + fixedText(_x) + ", " + fixedText(_y) + ")";
        case Type::Vec3:
            return "(" + fixedText(_x) + ", " + fixedText(_y) + ", " + fixedText(_z) + ")";
        case Type::Vec4:
            return "(" + fixedText(_x) + ", " + fixedText(_y) + ", " + fixedText(_z) + ", " +
                   fixedText(_w) + ")";
    }
    return "";
}

// The tag is ignored; a non-vector value returns 0.0 here because its components keep their zero
// initializers.
double ParameterValue::component(std::size_t index) const {
    switch (index) {
        case 0:
            return _x;
        case 1:
            return _y;
        case 2:
            return _z;
        case 3:
            return _w;
        default:
            return 0.0;
    }
}

void ParameterValue::asVec2(float& x, float& y) const {
    x = static_cast<float>(_x);
    y = static_cast<float>(_y);
}

void ParameterValue::asVec3(float& x, float& y, float& z) const {
    // Each wider reader builds on the narrower one, so the narrowing of x and y happens in one
    // place.
    asVec2(x, y);
    z = static_cast<float>(_z);
}

void ParameterValue::asVec4(float& x, float& y, float& z, float& w) const {
    asVec3(x, y, z);
    w = static_cast<float>(_w);
}
