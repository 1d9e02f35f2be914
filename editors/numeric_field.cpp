/*
 * A line edit for a number within limits. Both range setters end in applyRange, which stores the
 * limits and shows the starting value together, or changes nothing. Keys are filtered one by one,
 * but the number as a whole is judged only in readValue, so a caller must check its result before
 * using the value.
 */
#include "editors/numeric_field.h"

#include "core/messages.h"

#include <QKeyEvent>

namespace tarn {
namespace {

constexpr int invalidRealMessage = 226;
constexpr int invalidIntegerMessage = 227;
constexpr int labelLimit = 29;
constexpr int readLimit = 23;

} // namespace

TNumericField::TNumericField(const QString& label, QWidget* parent)
    : QLineEdit(parent), label_(label.left(labelLimit)) {}

bool TNumericField::setIntegerRange(long low, long high, long value) {
    return applyRange(NumericRange{false, double(low), double(high)}, double(value));
}

bool TNumericField::setRealRange(double low, double high, double value) {
    return applyRange(NumericRange{true, low, high}, value);
}

bool TNumericField::applyRange(const NumericRange& range, double value) {
    // Tested before anything is stored, so a refused value leaves the old range, length limit and
    // text in place.
    if (!range.contains(value))
        return false;
    range_ = range;
    setMaxLength(numericFieldLength(range));
    setText(formatNumericValue(range, value));
    return true;
}

bool TNumericField::readValue(double& value) {
    const std::optional<double> read = readNumericValue(range_, text());
    if (read) {
        value = *read;
        return true;
    }
    const std::string entered = text().left(readLimit).toStdString();
    const std::string label = label_.toStdString();
    if (range_.real)
        errorBox(loadText(invalidRealMessage), entered.c_str(), label.c_str(), range_.low,
                 range_.high);
    else
        errorBox(loadText(invalidIntegerMessage), entered.c_str(), label.c_str(), int(range_.low),
                 int(range_.high));
    selectAll();
    setFocus();
    return false;
}

bool TNumericField::readValue(long& value) {
    // Reading through the double version gives integers the same message and focus handling; value
    // stays untouched on failure.
    double read = 0;
    if (!readValue(read))
        return false;
    value = long(read);
    return true;
}

void TNumericField::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Backspace and other unprintable keys, and Ctrl or Alt combinations, pass on to QLineEdit; a
    // plain "x" is dropped.
    const bool isCharacter = !typed.isEmpty() && typed[0].isPrint() &&
                             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (isCharacter && !isNumericEntryCharacter(typed[0]))
        return;
    QLineEdit::keyPressEvent(event);
}

} // namespace tarn
