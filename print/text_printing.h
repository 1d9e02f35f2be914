#pragma once

#include "print/printer_device.h"

#include <QString>
#include <optional>

class QObject;

namespace tarn {

class TPrintout;

// Prints a text line by line: split at line feeds, a CR before one dropped, an empty line
// printed as a blank line. False at the first failure.
bool printTextLines(TPrintout& printout, const QString& text);

// Prints a plain text under a title, as an editor's Print does: no page header or footer
// text, the text split at line feeds (a CR before one is dropped, an empty line prints as
// a blank line), no table of contents. font: the body font (none: the default). True when
// pages were printed (false: cancelled, failed, nothing in the page range, or the print
// dialog cancelled).
bool printPlainText(QObject* parent, const QString& title, const QString& text, bool wrapAtWords,
                    const std::optional<PrintFont>& font, int tabSize);

} // namespace tarn
