#pragma once

#include "core/log_font.h"

#include <QFont>

// The editor fonts made from their stored LOGFONT records (the text file editors' font
// of the general options, a folder's topic editor font), with the fall-backs used when
// a stored record cannot be made.
namespace tarn {

// The font of a record that can be made: its face, its height in pixels (heights are
// stored at 96 pixels per inch; 0 keeps defaultPixels), weight, italic, underline and
// strike-out.
QFont fontOfLogFont(const TLogFont& stored, int defaultPixels);

// An editor font. No face stored: defaultFont. A record that cannot be made: message
// failureText ("... Will use default font.") and then, with sameFaceFirst, the stored
// face at the default font's size when that face can be made, else defaultFont.
QFont makeEditorFont(const TLogFont& stored, const QFont& defaultFont, int failureText,
                     bool sameFaceFirst);

} // namespace tarn
