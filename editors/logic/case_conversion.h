#pragma once

#include <QString>
#include <QStringView>

// Upper and lower case as the Windows-1252 character tables have them: a character
// changes only into its one-character counterpart, and a character of the code page
// never turns into one outside it (so "ß" and "µ" stay, "ÿ" becomes "Ÿ"). The length
// never changes, so positions in a folded text are positions in the original.
namespace tarn {

QString ansiUpper(QStringView text);
QString ansiLower(QStringView text);
// One UTF-16 unit in lower case (a surrogate stays as it is).
QChar ansiLowerUnit(QChar c);

} // namespace tarn
