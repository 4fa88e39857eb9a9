/*
 * Maps byte offsets to one-based lines and columns. The constructor records each line start once,
 * and `positionOf` binary-searches those starts.
 */
#include "Diagnostic.h"

#include <algorithm>

LineIndex::LineIndex(const std::string& text) : _size(text.size()), _lineStarts{0} {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            _lineStarts.push_back(i + 1);
        }
    }
}

TextPosition LineIndex::positionOf(std::ptrdiff_t offset) const {
    const std::size_t at =
        std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), _size);
    // The last line start at or before `at`.
    const auto start = std::upper_bound(_lineStarts.begin(), _lineStarts.end(), at) - 1;
    TextPosition position;
    position.line = static_cast<std::size_t>(start - _lineStarts.begin()) + 1;
    position.column = at - *start + 1;
    return position;
}
