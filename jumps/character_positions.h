#pragma once

#include <QStringView>

// Positions that the program stores and exchanges count a character outside the Basic
// Multilingual Plane once; a QString holds it as two UTF-16 units. The finders of links
// and lines take and give such positions and read the text by its units.
namespace tarn {

// The unit index of a character position, clamped to the text.
qsizetype unitIndexOf(QStringView text, int position);
// The character position of a unit index (the second half of a pair counts with the
// first), clamped to the text.
int characterPositionOf(QStringView text, qsizetype index);

} // namespace tarn
