#pragma once

#include <QValidator>

namespace tarn {

// Accepts only text that Windows-1252 can hold, for dialog fields whose text is
// stored in that code page: a character it cannot hold is refused as it is typed or
// pasted, instead of turning into '?' later.
class DialogAnsiValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace tarn
