#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Dialog units: horizontal units are a quarter of the dialog font's average character
// width, vertical units an eighth of its height.
namespace tarn {

// Average character width and height of font, in pixels.
QSize dialogBaseUnits(const QFont& font);
// A rectangle in dialog units converted to pixels for the base units.
QRect dialogUnitsToPixels(const QRect& units, const QSize& baseUnits);

} // namespace tarn
