/*
 * Converts dialog units to pixels, using base units measured from the dialog's font.
 */
#include "qtservices/dialog_units.h"

#include <QFontMetrics>

namespace tarn {
namespace {

// a * b / c rounded to the nearest integer.
int mulDiv(int a, int b, int c) {
    // Adding half the divisor makes the division round: 5 * 7 / 4 gives (35 + 2) / 4 = 9.
    return (a * b + c / 2) / c;
}

} // namespace

QSize dialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters divided by 26 give twice the average width, halved with rounding: 338 pixels
    // give 13, then 7.
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

QRect dialogUnitsToPixels(const QRect& units, const QSize& baseUnits) {
    return QRect(mulDiv(units.x(), baseUnits.width(), 4), mulDiv(units.y(), baseUnits.height(), 8),
                 mulDiv(units.width(), baseUnits.width(), 4),
                 mulDiv(units.height(), baseUnits.height(), 8));
}

} // namespace tarn
