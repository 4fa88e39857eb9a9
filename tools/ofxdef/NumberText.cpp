/*
 * Reads definition text as numbers with the C library parsers and sorts the outcome into a
 * NumberReading. readReal uses strtod_l in the C locale, and readWhole uses base-10 strtoll plus a
 * 32-bit int range check. Both pass the pointer where parsing stopped to reading, which keeps the
 * parsed part without its leading blanks and picks the kind.
 */
#include "NumberText.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "util/CLocale.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool onlyBlanks(const char* text) {
    for (; *text != '\0'; ++text) {
        if (!isBlank(*text)) {
            return false;
        }
    }
    return true;
}

// The reading of `text` once a number was found in [begin, end).
NumberReading reading(const char* begin, const char* end, bool outOfRange, bool finite) {
    NumberReading result;
    while (begin < end && isBlank(*begin)) {
        ++begin;
    }
    result.prefix.assign(begin, end);
    // The checks run in order, so overflow wins over infinity: "1e999" makes strtod return
    // infinity with ERANGE and reads as OutOfRange, not NotFinite.
    if (outOfRange) {
        result.kind = NumberReading::Kind::OutOfRange;
    } else if (!finite) {
        result.kind = NumberReading::Kind::NotFinite;
    } else {
        // Only blanks may follow the number: "2.5 " is a Number, while "2.5px" is a Prefix "2.5".
        result.kind = onlyBlanks(end) ? NumberReading::Kind::Number : NumberReading::Kind::Prefix;
    }
    return result;
}

}  // namespace

NumberReading readReal(const std::string& text, bool singlePrecision) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno only on a range error, so a stale ERANGE left from earlier would mark a
    // good number out of range.
    errno = 0;
    const double value = ::strtod_l(begin, &end, cLocale());
    // Nothing converted: the default reading is NotANumber with an empty prefix.
    if (end == begin) {
        return NumberReading{};
    }
    const bool finite = std::isfinite(value);
    // A finite double can still be too big for a float: "1e39" with singlePrecision is OutOfRange
    // although strtod accepted it.
    const bool outOfRange =
        errno == ERANGE || (finite && singlePrecision && std::fabs(value) > FLT_MAX);
    return reading(begin, end, outOfRange, finite);
}

NumberReading readWhole(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin) {
        return NumberReading{};
    }
    // "3000000000" fits a long long but exceeds INT_MAX, so it is OutOfRange.
    const bool outOfRange = errno == ERANGE || value < INT_MIN || value > INT_MAX;
    return reading(begin, end, outOfRange, true);
}
