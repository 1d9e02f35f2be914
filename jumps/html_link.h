#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// HTML links in text files: an HREF or SRC attribute (any case) with its value in
// double quotes, "=" with optional blanks, tabs and line breaks around it.
namespace tarn {

// The value of the link a double click at the caret follows, or nothing. The text is
// the editor's text with CR LF line breaks (TEditorControl::crLfText) and the caret a
// position in it. The caret (or the nearest character before it on its line) must be
// the opening quote or lie inside the value; the closing quote must come less than 349
// characters past the caret, and the value may hold at most 517 characters. Single
// quotes are not recognised.
std::optional<QString> FindHtmlLinkAtCaret(QStringView text, int caret);

// The text Copy HTML Link puts on the clipboard for a file name.
QString MakeHtmlLinkText(QStringView name);

} // namespace tarn
