#pragma once

#include "core/font_choice.h"

#include <QFont>

// The font picker both options dialogs open: the fonts of the system (which the
// printer uses too), with their own styles only (no simulated bold or italic) and
// sizes from 6 to 30 points. Asked for through the dialog service (resource
// "CHOOSEFONT", the font in field fontPickerField).
namespace tarn {

inline constexpr const char* fontPickerResource = "CHOOSEFONT";
inline constexpr int fontPickerField = 1101;

void registerFontPicker();
// Runs the picker started from font (empty: the fallback); true with the chosen font
// on OK, false (font unchanged) on Cancel.
bool runFontPicker(FontChoice& font, const FontChoice& fallback);

// The font for a window.
QFont fontOf(const FontChoice& font);
// The picker's view of a QFont.
FontChoice choiceOf(const QFont& font);

} // namespace tarn
