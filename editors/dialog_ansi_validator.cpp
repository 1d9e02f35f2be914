/*
 * Tests the whole field text as UTF-8; the answer is never Intermediate.
 */
#include "editors/dialog_ansi_validator.h"

#include "core/ansi_text.h"

namespace tarn {

QValidator::State DialogAnsiValidator::validate(QString& input, int&) const {
    return fitsAnsi(input.toStdString()) ? Acceptable : Invalid;
}

} // namespace tarn
