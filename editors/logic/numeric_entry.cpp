#include "editors/logic/numeric_entry.h"

#include <charconv>
#include <string>

namespace tarn {

bool isNumericEntryCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

QString formatNumericValue(const NumericRange& range, double value) {
    // QString::asprintf formats with the C locale, whatever the user's locale is.
    return range.real ? QString::asprintf("%4.2f", value) : QString::asprintf("%ld", long(value));
}

int numericFieldLength(const NumericRange& range) {
    return int(formatNumericValue(range, range.high).size());
}

std::optional<double> readNumericValue(const NumericRange& range, const QString& text) {
    // Like atol and atof in the C locale: leading blanks skipped, the longest number
    // prefix taken, 0 when there is none.
    const std::string field = text.left(23).trimmed().toStdString();
    const char* first = field.c_str();
    const char* last = first + field.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    if (range.real) {
        std::from_chars(first, last, value);
    } else {
        long whole = 0;
        std::from_chars(first, last, whole);
        value = double(whole);
    }
    if (!range.contains(value))
        return std::nullopt;
    return value;
}

} // namespace tarn
