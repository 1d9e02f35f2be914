/*
 * Counts words and characters in one pass over the text's code points; a word is counted where it
 * starts, so only the state of the previous character is carried along.
 */
#include "editors/logic/word_count.h"

#include <QList>
#include <QString>

namespace tarn {
namespace {

bool isLetterOrDigit(char32_t c) {
    return QChar::isLetter(c) || QChar::isDigit(c);
}

bool isWordCharacter(char32_t c) {
    return c == U'&' || isLetterOrDigit(c);
}

} // namespace

WordCount countWords(const QString& text) {
    WordCount count;
    const QList<uint> codes = text.toUcs4();
    bool inWord = false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        if (c != U'\r')
            ++count.characters;
        bool continues = isWordCharacter(c) || (inWord && QChar::isMark(c));
        // In "don't" the apostrophe continues the word because a letter follows, giving one word;
        // in "dogs' tails" a space follows, so the word ends there.
        if (!continues && c == U'\'' && i + 1 < codes.size())
            continues = isLetterOrDigit(codes[i + 1]);
        if (continues && !inWord)
            ++count.words;
        inWord = continues;
    }
    return count;
}

} // namespace tarn
