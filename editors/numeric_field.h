#pragma once

#include "editors/logic/numeric_entry.h"

#include <QLineEdit>
#include <QString>

namespace tarn {

// An edit field for a number in an integer or a real range. Typed characters other
// than digits, "-" and "." are ignored; reading a value outside the range shows
// message 227 (integers) or 226 (reals) and keeps the dialog open.
class TNumericField : public QLineEdit {
    Q_OBJECT
public:
    // label (at most 29 characters) names the field in the range messages.
    explicit TNumericField(const QString& label, QWidget* parent = nullptr);

    // Stores the limits, limits the field's length to the upper limit's length and
    // shows value. A value outside the limits applies nothing and returns false.
    bool setIntegerRange(long low, long high, long value);
    bool setRealRange(double low, double high, double value);

    // The field's value; outside the range: the message, the whole field selected and
    // focused, and false.
    bool readValue(double& value);
    bool readValue(long& value);

    const NumericRange& range() const { return range_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool applyRange(const NumericRange& range, double value);

    QString label_;
    NumericRange range_;
};

} // namespace tarn
