#pragma once

#include <QString>

// Captions and names that file-backed editor windows show for their file.
namespace tarn {

// The caption of a text file editor: the long (display) name when there is one, else
// the file name, and "(Untitled Text File)" for a window without a file.
QString textFileCaption(const QString& fileName, const QString& displayName);

// The caption cut to the print title's 31 characters.
QString printTitle(const QString& caption);

} // namespace tarn
