#pragma once

#include <string>

// How the plug-in's number rules read a piece of definition text: reals as
// strtod does in the "C" locale (leading blanks skipped, the longest number
// prefix used, 0 when there is none), whole numbers as decimal integers.
struct NumberReading {
    enum class Kind {
        Number,      // the whole text (blanks around it aside) is the number
        Prefix,      // only a leading part is a number; the rest is ignored
        NotANumber,  // no number at all: it reads as 0
        OutOfRange,  // too large or too small for the value it is read into
        NotFinite    // nan or infinity
    };

    Kind kind = Kind::NotANumber;
    // The part that is read, blanks trimmed; empty for NotANumber.
    std::string prefix;
};

// A real read into a double, or into a float when `singlePrecision`.
NumberReading readReal(const std::string& text, bool singlePrecision = false);
// A decimal whole number read into a 32-bit int.
NumberReading readWhole(const std::string& text);
