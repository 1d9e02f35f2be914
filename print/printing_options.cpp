/*
 * Converts the printing options between their byte record and a struct, one field at a time. Both
 * directions walk the bytes with a running offset, so read and write have to name the fields in
 * the same order. The defaults, the live options and toBytes all go through this pair. No range is
 * checked here: a field comes out as the bytes hold it.
 */
#include "print/printing_options.h"

#include "core/binary_io.h"

#include <bit>
#include <cstring>

namespace tarn {
namespace {

// The four bytes are reinterpreted as a float, not converted, so a bit pattern that is not a
// number passes too. at ends on the next field.
float readFloat(const std::uint8_t* bytes, std::size_t& at) {
    const float value = std::bit_cast<float>(getLong(bytes + at));
    at += 4;
    return value;
}

void writeFloat(std::uint8_t* bytes, std::size_t& at, float value) {
    putLong(bytes + at, std::bit_cast<std::uint32_t>(value));
    at += 4;
}

} // namespace

TPrintingOptions TPrintingOptions::defaults() {
    return read(defaultPrintingOptions().data());
}

TPrintingOptions TPrintingOptions::read(const std::uint8_t* bytes) {
    TPrintingOptions o;
    std::size_t at = 0;
    o.leftMargin = readFloat(bytes, at);
    o.rightMargin = readFloat(bytes, at);
    o.topMargin = readFloat(bytes, at);
    o.bottomMargin = readFloat(bytes, at);
    o.titleUnderlined = takeWord(bytes, at);
    o.titleBold = takeWord(bytes, at);
    o.titleItalic = takeWord(bytes, at);
    o.titleCentered = takeWord(bytes, at);
    o.linesBeforeTitle = takeWord(bytes, at);
    o.linesAfterTitle = takeWord(bytes, at);
    o.keepLines = takeWord(bytes, at);
    o.spacing = takeWord(bytes, at);
    o.noPageHeader = takeWord(bytes, at);
    o.noPageFooter = takeWord(bytes, at);
    o.noContentsDateTime = takeWord(bytes, at);
    o.noContents = takeWord(bytes, at);
    // at is 40 here, after four floats of 4 bytes and twelve words of 2; these 16 bytes complete
    // the 56.
    std::memcpy(o.reserved40.data(), bytes + at, o.reserved40.size());
    return o;
}

// The caller provides room for the full 56 bytes, as no length is passed.
void TPrintingOptions::write(std::uint8_t* bytes) const {
    std::size_t at = 0;
    writeFloat(bytes, at, leftMargin);
    writeFloat(bytes, at, rightMargin);
    writeFloat(bytes, at, topMargin);
    writeFloat(bytes, at, bottomMargin);
    placeWord(bytes, at, titleUnderlined);
    placeWord(bytes, at, titleBold);
    placeWord(bytes, at, titleItalic);
    placeWord(bytes, at, titleCentered);
    placeWord(bytes, at, linesBeforeTitle);
    placeWord(bytes, at, linesAfterTitle);
    placeWord(bytes, at, keepLines);
    placeWord(bytes, at, spacing);
    placeWord(bytes, at, noPageHeader);
    placeWord(bytes, at, noPageFooter);
    placeWord(bytes, at, noContentsDateTime);
    placeWord(bytes, at, noContents);
    std::memcpy(bytes + at, reserved40.data(), reserved40.size());
}

std::array<std::uint8_t, TPrintingOptions::size> TPrintingOptions::toBytes() const {
    std::array<std::uint8_t, size> bytes{};
    write(bytes.data());
    return bytes;
}

TPrintingOptions currentPrintingOptions() {
    return TPrintingOptions::read(generalOptions().printingOptions.data());
}

void storePrintingOptions(const TPrintingOptions& options) {
    options.write(generalOptions().printingOptions.data());
}

} // namespace tarn
