#pragma once

#include <QString>
#include <QStringView>

// Line rules of the edit control: the indentation that Enter repeats and the range
// that Ctrl+Y deletes. Texts and positions are the widget's (lines end with "\n").
namespace tarn {

// What follows the line break when Enter is typed at caret with auto indent: nothing
// at the very start of a line; else the leading blanks and tabs of the caret's line
// or, going upward, of the first line with a character other than white space (lines
// are read up to 255 characters); nothing when there is no such line.
QString autoIndentation(QStringView text, int caret);

struct LineDeletion {
    int start = 0; // first character to delete
    int end = 0;   // one past the last (after the line break; the text's end for the last line)
    int caretAfter = 0;
};

// The caret's line with its line break (Ctrl+Y, Ctrl+F10); afterwards the caret goes
// to the start of the line that then has the same number.
LineDeletion caretLineDeletion(QStringView text, int caret);

} // namespace tarn
