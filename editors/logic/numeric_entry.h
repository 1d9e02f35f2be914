#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The rules of the numeric entry field: an integer or a real range, the characters a
// user may type, how values are shown and how the text is read back.
namespace tarn {

struct NumericRange {
    bool real = false; // shown with "%4.2f" instead of "%d"
    double low = 0;
    double high = 0;

    bool contains(double value) const { return value >= low && value <= high; }
};

// Digits, "-" and "." (backspace and tab are keys, not text).
bool isNumericEntryCharacter(QChar c);

// The value written as the field shows it ("%d" or "%4.2f").
QString formatNumericValue(const NumericRange& range, double value);

// The field's length limit: the length of the upper limit written the same way.
int numericFieldLength(const NumericRange& range);

// The value of the field's text (at most 23 characters are read) with the C
// conversion (atol or atof), or nothing when it lies outside the range.
std::optional<double> readNumericValue(const NumericRange& range, const QString& text);

} // namespace tarn
