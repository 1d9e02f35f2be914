/*
 * Converts between character positions and UTF-16 indexes by walking from the start of the text,
 * so a call's cost grows with the distance.
 */
#include "jumps/character_positions.h"

namespace tarn {
namespace {

// A surrogate without its partner counts as one character.
bool pairStartsAt(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

} // namespace

qsizetype unitIndexOf(QStringView text, int position) {
    qsizetype i = 0;
    for (int counted = 0; counted < position && i < text.size(); ++counted)
        i += pairStartsAt(text, i) ? 2 : 1;
    return i;
}

int characterPositionOf(QStringView text, qsizetype index) {
    int position = 0;
    for (qsizetype i = 0; i < index && i < text.size(); ++position)
        i += pairStartsAt(text, i) ? 2 : 1;
    return position;
}

} // namespace tarn
