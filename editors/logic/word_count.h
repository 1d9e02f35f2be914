#pragma once

#include <QString>

// Give Word Count All: words and characters of an editor's text.
namespace tarn {

struct WordCount {
    long words = 0;
    long characters = 0;
};

// Words are maximal runs of letters, digits and "&" (combining marks go with the
// character before them); an apostrophe followed by a letter or digit stays inside the
// word. Characters are the text's characters (code points) except CR, so a line break
// counts once.
WordCount countWords(const QString& text);

} // namespace tarn
