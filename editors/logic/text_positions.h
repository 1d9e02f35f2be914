#pragma once

#include <QString>
#include <QStringView>

// Conversion between the edit widget's positions (one per line break, UTF-16 code
// units) and the positions the program stores and exchanges, which count a line break
// as two characters (CR LF) and a character outside the Basic Multilingual Plane as
// one. Both functions clamp out-of-range positions to the text.
namespace tarn {

// Widget text: lines separated by "\n" (QPlainTextEdit::toPlainText()).
int toCrLfPosition(QStringView widgetText, int widgetPosition);
// A CR LF position that falls between CR and LF maps to the start of the break, so
// the result is also the longest prefix whose CR LF length is at most crLfPosition.
int toWidgetPosition(QStringView widgetText, int crLfPosition);
// Length of the text in CR LF characters.
int crLfLength(QStringView widgetText);

// "\n" and U+2029 (the widget's selected-text break) become CR LF.
QString toCrLfText(QStringView widgetText);
// CR LF, lone CR, U+2029 and U+2028 become "\n", as the widget reads them (a line
// separator kept in the widget would show as a break but count and save as one
// character).
QString toWidgetText(QStringView text);

} // namespace tarn
