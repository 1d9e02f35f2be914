#pragma once

#include <QStringView>

#include <optional>
#include <utility>

namespace tarn {

// A double click that follows nothing selects the whole line when its first click put
// the caret at the very start of a line: from the line's first character to its end,
// without the line break. The text has CR LF (or LF) line breaks and the caret and the
// result are positions in it as the editor counts them (a character outside the Basic
// Multilingual Plane once); nothing when the caret is not at a line's start (the click then
// selects a word as usual).
std::optional<std::pair<int, int>> lineSelectionAtCaret(QStringView text, int caret);

} // namespace tarn
