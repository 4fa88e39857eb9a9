#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One finding of `ofxdef check` about a definition text.
struct Diagnostic {
    enum class Severity { Warning, Error };

    Severity severity = Severity::Warning;
    // Byte offset into the text; -1 when there is no place to point at.
    std::ptrdiff_t offset = -1;
    std::string message;
};

// One-based line and byte column of a place in a text.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};

// Where the lines of a text start, so that any number of offsets find their
// line without walking the text again.
class LineIndex {
  public:
    explicit LineIndex(const std::string& text);

    // The line and column of byte `offset` (clamped to the text).
    TextPosition positionOf(std::ptrdiff_t offset) const;

  private:
    std::size_t _size;
    std::vector<std::size_t> _lineStarts;
};
