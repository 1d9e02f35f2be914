#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string>

// HTML links in text files: an HREF or SRC attribute (any case) with its value in
// double quotes, "=" with optional blanks, tabs and line breaks around it.
namespace tarn {

// The value of the link a double click at the caret follows, or nothing. The text is
// the editor's text with CR LF line breaks (TEditorControl::crLfText) and the caret a
// position in it, counted as the editor's positions are (a character outside the Basic
// Multilingual Plane once); the limits count characters too. The caret (or the nearest
// character before it on its line) must be the opening quote or lie inside the value;
// the closing quote must come less than 349 characters past the caret, and the value may
// hold at most 517 characters. Single quotes are not recognised.
std::optional<QString> FindHtmlLinkAtCaret(QStringView text, int caret);

// Where a followed link goes, as a target for openJumpTarget (UTF-8). value is the link's
// value (for a place "#name" that the text lacks, the name in double quotes), original
// the value as found. A place after ".HTM#" or ".HTML#" (any case, at most 97 characters)
// is cut off and becomes the search text (the name in double quotes). "\" stands for "/", and a
// relative name is taken from the text file's directory. An existing file comes back as its full
// path; an
// ".HTM" page (not ".HTML") unless Shift is held as "path::OPENTXTWIN" with the search
// text, so that it opens in the program's editor at the place. When no such file exists
// the original value comes back unchanged (an address travels on as it is).
std::string htmlLinkJumpTarget(const QString& value, const QString& original,
                               const QString& textFile, bool shiftHeld);

// True when the name is longer than four characters and ends in ".HTM" (any case): the
// HTML commands of the text file editor apply to it.
bool isHtmPageName(QStringView name);

// The text Copy HTML Link puts on the clipboard for a file name.
QString MakeHtmlLinkText(QStringView name);

} // namespace tarn
