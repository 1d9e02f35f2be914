/*
 * Converts the import and export options between structs and their fixed byte layouts in the
 * general options record, and checks entered values. The getters decode a new struct from the
 * record on each call, so changing it has no effect until it goes through a setter. The setters do
 * not validate; that is left to the accept functions, which show a message on failure.
 */
#include "folderwin/logic/transfer_options.h"

#include "core/binary_io.h"
#include "core/general_options.h"
#include "core/messages.h"

#include <charconv>

namespace tarn {
namespace {

// Both widths are one more than delimiterLimit and columnDigits, which leaves room for the
// terminating zero.
constexpr std::size_t delimiterField = 21;
constexpr std::size_t columnField = 4;
constexpr int textNeedDelimiter = 180;
constexpr int textBadColumn = 139;

// A decimal number made of the whole text (a sign allowed), or nothing.
bool parseNumber(const std::string& text, long& value) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that is no digit, so "12a" yields 12 with ptr short of
    // end and is turned down. A leading minus is taken, a plus or a blank is not.
    return error == std::errc() && ptr == end;
}

} // namespace

TImportOptions TImportOptions::read(const std::uint8_t* bytes) {
    TImportOptions options;
    options.delimiterLine = getFixedText(bytes, delimiterField);
    options.joinLines = getWord(bytes + 21);
    options.appendDuplicates = getWord(bytes + 23);
    return options;
}

void TImportOptions::write(std::uint8_t* bytes) const {
    putFixedText(bytes, delimiterField, delimiterLine);
    putWord(bytes + 21, joinLines);
    putWord(bytes + 23, appendDuplicates);
}

TExportOptions TExportOptions::read(const std::uint8_t* bytes) {
    TExportOptions options;
    options.delimiterLine = getFixedText(bytes, delimiterField);
    options.breakLines = getWord(bytes + 21);
    // The four bytes from 23 put the next word at 27, and the last word at 31 ends the record at
    // 33 bytes; write() must use the same offsets.
    options.breakColumn = getFixedText(bytes + 23, columnField);
    options.noTopicName = getWord(bytes + 27);
    options.blankAround = getWord(bytes + 29);
    options.dashLine = getWord(bytes + 31);
    return options;
}

void TExportOptions::write(std::uint8_t* bytes) const {
    putFixedText(bytes, delimiterField, delimiterLine);
    putWord(bytes + 21, breakLines);
    putFixedText(bytes + 23, columnField, breakColumn);
    putWord(bytes + 27, noTopicName);
    putWord(bytes + 29, blankAround);
    putWord(bytes + 31, dashLine);
}

int TExportOptions::column() const {
    long value = 0;
    // The stored text may be anything, so it is parsed again here: with breaking on, "072" gives
    // 72, while "7x", "-5" and an empty text give 0.
    if (breakLines == 0 || !parseNumber(breakColumn, value) || value < 0)
        return 0;
    return int(value);
}

TImportOptions importOptions() {
    return TImportOptions::read(generalOptions().importOptions.data());
}

// Unchanged options leave the record's bytes alone (bytes after a terminating zero stay).
void setImportOptions(const TImportOptions& options) {
    if (importOptions() == options)
        return;
    options.write(generalOptions().importOptions.data());
}

TExportOptions exportOptions() {
    return TExportOptions::read(generalOptions().exportOptions.data());
}

void setExportOptions(const TExportOptions& options) {
    if (exportOptions() == options)
        return;
    options.write(generalOptions().exportOptions.data());
}

bool importOptionsAcceptable(const TImportOptions& options) {
    return !options.delimiterLine.empty();
}

bool exportOptionsAcceptable(const TExportOptions& options) {
    long value = 0;
    // With breaking off the column text is not looked at. With it on, "999" passes, while "0"
    // fails the sign test and "1000" the length test.
    return options.breakLines == 0 || (options.breakColumn.size() <= TExportOptions::columnDigits &&
                                       parseNumber(options.breakColumn, value) && value > 0);
}

bool acceptImportOptions(const TImportOptions& options) {
    if (importOptionsAcceptable(options))
        return true;
    errorBox("%s", loadText(textNeedDelimiter));
    return false;
}

bool acceptExportOptions(const TExportOptions& options) {
    if (exportOptionsAcceptable(options))
        return true;
    // The loaded text is itself the format string here, so its placeholders must match the one
    // string argument.
    errorBox(loadText(textBadColumn), options.breakColumn.c_str());
    return false;
}

} // namespace tarn
