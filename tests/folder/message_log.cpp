/*
 * Stands in for the dialog service during tests: it stores each request, returns at once with an
 * end code, and later works out which message was shown. A request carries only finished text, so
 * numbers() compares that text with the format strings of the known messages through
 * matchesFormat().
 */
#include "tests/folder/message_log.h"

#include <initializer_list>

namespace tarn::test {

namespace {
constexpr int bodyField = 101;
// The messages the folder code can show.
constexpr std::initializer_list<int> knownNumbers = {5, 28, 74, 75, 76, 120, 394, 395, 417};
} // namespace

DialogResult MessageLog::run(const DialogRequest& request) {
    requests_.push_back(request);
    DialogResult result;
    result.endCode = request.resource == "YESNOMSG" ? answer_ : 1;
    return result;
}

std::string MessageLog::body(std::size_t i) const {
    auto it = requests_.at(i).fields.find(bodyField);
    if (it == requests_.at(i).fields.end())
        return {};
    // The message dialog shows CR LF line ends; compare with the texts' LF.
    std::string text;
    // A CR is dropped only right before an LF; a lone CR stays in the text.
    for (std::size_t k = 0; k < it->second.size(); ++k)
        if (!(it->second[k] == '\r' && k + 1 < it->second.size() && it->second[k + 1] == '\n'))
            text += it->second[k];
    return text;
}

// The first match in the order of knownNumbers wins. An unmatched body adds 0, so the result lines
// up with requests().
std::vector<int> MessageLog::numbers() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        int found = 0;
        for (int n : knownNumbers)
            if (matchesFormat(body(i), loadText(std::uint16_t(n)))) {
                found = n;
                break;
            }
        out.push_back(found);
    }
    return out;
}

// Cuts the format at its conversions and looks for the pieces one after another. "Line %d of %s"
// gives "Line ", " of " and an empty piece, which is skipped. A format that begins with a
// conversion has an empty first piece, so nothing is then tied to the start.
bool matchesFormat(const std::string& body, const std::string& format) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            pieces.back() += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            pieces.back() += '%';
            ++i;
            continue;
        }
        // Skip the conversion: flags, width, precision, length, then its letter.
        ++i;
        // Stops on the conversion letter, which the loop's own ++i then passes.
        while (i < format.size() &&
               std::string("-+ #0123456789.lh").find(format[i]) != std::string::npos)
            ++i;
        pieces.emplace_back();
    }
    std::size_t at = 0;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (pieces[p].empty())
            continue;
        std::size_t found = body.find(pieces[p], at);
        if (found == std::string::npos || (p == 0 && found != 0))
            return false;
        at = found + pieces[p].size();
    }
    return true;
}

} // namespace tarn::test
