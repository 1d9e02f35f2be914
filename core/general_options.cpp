/*
 * Moves the options record between its 312 stored bytes and named fields, and supplies the
 * built-in defaults. Reading and writing mirror each other: both walk the record front to back
 * with one running offset, so the order of the statements is the file layout and a change on one
 * side needs the same change on the other. The import, export and printing blocks pass through as
 * raw bytes. The accessor at the end creates the shared instance from the defaults.
 */
#include "core/general_options.h"

#include "core/binary_io.h"

#include <bit>
#include <cstring>

namespace tarn {
namespace {

// Offset of lfFaceName in a LOGFONT.
constexpr std::size_t faceNameOffset = 18;

// The length comes from the array type, so a copy cannot differ in size from its field. The caller
// must have N bytes left at this offset.
template <std::size_t N>
void readBytes(const std::uint8_t* bytes, std::size_t& at, std::array<std::uint8_t, N>& field) {
    std::memcpy(field.data(), bytes + at, N);
    at += N;
}

template <std::size_t N>
void writeBytes(std::uint8_t* bytes, std::size_t& at, const std::array<std::uint8_t, N>& field) {
    std::memcpy(bytes + at, field.data(), N);
    at += N;
}

} // namespace

std::array<std::uint8_t, importOptionsSize> defaultImportOptions() {
    return {};
}

std::array<std::uint8_t, exportOptionsSize> defaultExportOptions() {
    std::array<std::uint8_t, exportOptionsSize> block{};
    // The 11 characters go into a field of 21 bytes at the start of the block, which the braces
    // above have zeroed.
    putFixedText(block.data(), 21, "/**TOPIC**/");
    return block;
}

std::array<std::uint8_t, printingOptionsSize> defaultPrintingOptions() {
    std::array<std::uint8_t, printingOptionsSize> block{};
    // Four 32-bit floats at offsets 0, 4, 8 and 12. bit_cast hands over the float's bit pattern;
    // an ordinary conversion of 0.25 to an integer would give 0.
    for (std::size_t margin = 0; margin < 4; ++margin)
        putLong(block.data() + 4 * margin, std::bit_cast<std::uint32_t>(0.25f));
    putWord(block.data() + 16, 1); // title underlined
    putWord(block.data() + 18, 1); // title bold
    putWord(block.data() + 24, 3); // lines before a title
    putWord(block.data() + 26, 2); // lines after a title
    putWord(block.data() + 28, 3); // beginning lines kept on one page
    putWord(block.data() + 30, 1); // single spacing
    return block;
}

GeneralOptions GeneralOptions::defaults() {
    GeneralOptions options;
    options.importOptions = defaultImportOptions();
    options.exportOptions = defaultExportOptions();
    options.printingOptions = defaultPrintingOptions();
    // Built-in values of reserved words that nothing reads (offsets 81, 85, 89, 117 and
    // the text "1" at 91), kept so that a fresh record has the same bytes as always.
    for (std::size_t word : {81, 85, 89, 117})
        putWord(options.reserved81.data() + (word - 81), 1);
    // The array starts at record offset 81, so offset 91 is index 10; the word at 117 fills the
    // last two of the 38 bytes.
    options.reserved81[91 - 81] = '1';
    return options;
}

GeneralOptions GeneralOptions::read(const std::uint8_t* bytes) {
    GeneralOptions options;
    std::size_t at = 0;
    options.wordWrap = takeWord(bytes, at);
    options.autoIndent = takeWord(bytes, at);
    options.tabSize = takeWord(bytes, at);
    readBytes(bytes, at, options.editorFont);
    readBytes(bytes, at, options.importOptions);
    readBytes(bytes, at, options.reserved81);
    readBytes(bytes, at, options.exportOptions);
    readBytes(bytes, at, options.reserved152);
    options.toolbarHidden = takeWord(bytes, at);
    options.statusBarHidden = takeWord(bytes, at);
    options.useLongDateFormat = takeWord(bytes, at);
    options.restoreDesktop = takeWord(bytes, at);
    readBytes(bytes, at, options.printingOptions);
    options.noReorderConfirmation = takeWord(bytes, at);
    options.noMoveConfirmation = takeWord(bytes, at);
    options.spellingForgetChecked = takeWord(bytes, at);
    options.flags = takeWord(bytes, at);
    readBytes(bytes, at, options.reserved304);
    // Other fields are taken as stored. A tab size of 1 or 300 becomes 8, while 2 and 16
    // themselves stay.
    if (options.tabSize < minimumTabSize || options.tabSize > maximumTabSize)
        options.tabSize = defaultTabSize;
    return options;
}

void GeneralOptions::write(std::uint8_t* bytes) const {
    std::size_t at = 0;
    placeWord(bytes, at, wordWrap);
    placeWord(bytes, at, autoIndent);
    placeWord(bytes, at, tabSize);
    writeBytes(bytes, at, editorFont);
    writeBytes(bytes, at, importOptions);
    writeBytes(bytes, at, reserved81);
    writeBytes(bytes, at, exportOptions);
    writeBytes(bytes, at, reserved152);
    placeWord(bytes, at, toolbarHidden);
    placeWord(bytes, at, statusBarHidden);
    placeWord(bytes, at, useLongDateFormat);
    placeWord(bytes, at, restoreDesktop);
    writeBytes(bytes, at, printingOptions);
    placeWord(bytes, at, noReorderConfirmation);
    placeWord(bytes, at, noMoveConfirmation);
    placeWord(bytes, at, spellingForgetChecked);
    placeWord(bytes, at, flags);
    writeBytes(bytes, at, reserved304);
}

std::array<std::uint8_t, generalOptionsSize> GeneralOptions::toBytes() const {
    std::array<std::uint8_t, generalOptionsSize> bytes{};
    write(bytes.data());
    return bytes;
}

bool GeneralOptions::setTabSize(int size) {
    if (size < minimumTabSize || size > maximumTabSize)
        return false;
    tabSize = std::uint16_t(size);
    return true;
}

// Looks at the first face byte alone: a name that starts with zero is empty whatever follows it.
bool GeneralOptions::hasEditorFont() const {
    return editorFont[faceNameOffset] != 0;
}

void GeneralOptions::setFlag(std::uint16_t bit, bool on) {
    // The operators work in int, so the result is cut back to 16 bits. Flags 7 with bit 2 turned
    // off gives 5.
    flags = on ? std::uint16_t(flags | bit) : std::uint16_t(flags & ~bit);
}

GeneralOptions& generalOptions() {
    // A local static is built on the first call, so even code that runs during static
    // initialisation gets a finished record. Changes made through the reference are seen by every
    // later caller.
    static GeneralOptions options = GeneralOptions::defaults();
    return options;
}

} // namespace tarn
