#include "jumps/line_selection.h"

#include "jumps/character_positions.h"

namespace tarn {

std::optional<std::pair<int, int>> lineSelectionAtCaret(QStringView text, int position) {
    // The caret and the result count characters; the text is read by its units.
    if (position < 0)
        return std::nullopt;
    const qsizetype caret = unitIndexOf(text, position);
    if (characterPositionOf(text, caret) != position)
        return std::nullopt;
    // Between the CR and the LF of a break is no line's start.
    bool atLineStart = caret == 0 || text[caret - 1] == u'\n' ||
                       (text[caret - 1] == u'\r' && (caret == text.size() || text[caret] != u'\n'));
    if (!atLineStart)
        return std::nullopt;
    qsizetype end = caret;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return std::pair<int, int>(position, characterPositionOf(text, end));
}

} // namespace tarn
