#pragma once

#include <QString>
#include <QStringList>

// "Break the paragraphs into lines as seen in the window": the text with a line break
// at the end of every displayed line, wrapped or not.
namespace tarn {

// text: the editor's text with "\n" breaks; lines: its lines as displayed, in order,
// without break characters (a wrapped line may leave out the blanks at its wrap, which
// then stay at the end of that line). Returns the text with "\n" added at every wrap.
// Every character of the text is kept: lines that do not match the text give the text
// unchanged.
QString breakAtDisplayedLines(const QString& text, const QStringList& lines);

} // namespace tarn
