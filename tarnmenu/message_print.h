#pragma once

#include <QString>
#include <functional>

namespace tarn {

// Prints a TarnMenu message through the print engine: the caption as its title, wrapped
// at words, in the default font with tab size 8. True when it printed (or nothing was
// to be done).
bool printMessageText(const QString& caption, const QString& text);

// Test seam: replaces what printMessageText does (an empty function restores it).
void setMessagePrinter(std::function<bool(const QString& caption, const QString& text)> printer);

} // namespace tarn
