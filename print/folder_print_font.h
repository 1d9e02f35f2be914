#pragma once

#include "print/printer_device.h"

namespace tarn {

struct TFolderHeader;

// The body font of a folder's printouts: the font of its topic editors as the header
// stores it (a LOGFONT with its point size), else (none stored, or one that cannot be
// made) the default topic editor font, "Times New Roman" at 12 points; heights in pixels at 96
// pixels per inch, as on the screen.
PrintFont folderPrintFont(const TFolderHeader& header);

} // namespace tarn
