/*
 * Maps the record's fields to and from its stored form, eighteen 16-bit words with word n at byte
 * 2 * n. The numbered accessors pair each word with its field and writeTo walks them in order,
 * while the readers fill the fields from three stored lengths, the full read building on the short
 * one.
 */
#include "folder/topic_record.h"

#include "core/binary_io.h"

namespace tarn {

// Only the exact four values that clearWindowPosition writes count as no position: with windowX at
// notSet but windowY at 5, the position counts as set.
bool TTopicRecord::windowPositionSet() const {
    return !(windowX == notSet && windowY == 0 && windowWidth == notSet && windowHeight == 0);
}

void TTopicRecord::clearWindowPosition() {
    windowX = notSet;
    windowY = 0;
    windowWidth = notSet;
    windowHeight = 0;
}

std::uint16_t TTopicRecord::word(int n) const {
    switch (n) {
    case 0:
        return std::uint16_t(wordWrap);
    case 1:
        return std::uint16_t(autoIndent);
    case 2:
        return std::uint16_t(windowX);
    case 3:
        return std::uint16_t(windowY);
    case 4:
        return std::uint16_t(windowWidth);
    case 5:
        return std::uint16_t(windowHeight);
    case 6:
        return std::uint16_t(selectionStart);
    case 7:
        return std::uint16_t(selectionEnd);
    case 15:
        return stateFlags;
    case 16:
        return std::uint16_t(desktopValue1);
    case 17:
        return std::uint16_t(desktopValue2);
    default:
        // Words 8 to 14 are the order array, so word 10 is order[2]; a number outside 0-17 reads
        // as 0.
        return n >= 8 && n <= 14 ? std::uint16_t(order[n - 8]) : 0;
    }
}

void TTopicRecord::setWord(int n, std::uint16_t value) {
    auto v = std::int16_t(value);
    switch (n) {
    case 0:
        wordWrap = v;
        break;
    case 1:
        autoIndent = v;
        break;
    case 2:
        windowX = v;
        break;
    case 3:
        windowY = v;
        break;
    case 4:
        windowWidth = v;
        break;
    case 5:
        windowHeight = v;
        break;
    case 6:
        selectionStart = v;
        break;
    case 7:
        selectionEnd = v;
        break;
    case 15:
        stateFlags = value;
        break;
    case 16:
        desktopValue1 = v;
        break;
    case 17:
        desktopValue2 = v;
        break;
    default:
        if (n >= 8 && n <= 14)
            order[n - 8] = v;
    }
}

void TTopicRecord::readFrom(const std::uint8_t* p) {
    readShortFrom(p);
    // These follow the short read, which sets both values to -1 and would undo them if it came
    // later.
    desktopValue1 = getShort(p + 32);
    desktopValue2 = getShort(p + 34);
}

void TTopicRecord::writeTo(std::uint8_t* p) const {
    for (int n = 0; n < 18; ++n)
        putWord(p + 2 * n, word(n));
}

// Field by field rather than through setWord: every topic of a folder is read this way.
void TTopicRecord::readShortFrom(const std::uint8_t* p) {
    wordWrap = getShort(p);
    autoIndent = getShort(p + 2);
    windowX = getShort(p + 4);
    windowY = getShort(p + 6);
    windowWidth = getShort(p + 8);
    windowHeight = getShort(p + 10);
    selectionStart = getShort(p + 12);
    selectionEnd = getShort(p + 14);
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = getShort(p + 16 + 2 * k);
    stateFlags = getWord(p + 30);
    // The short form ends at byte 31, so nothing past it is read.
    desktopValue1 = -1;
    desktopValue2 = -1;
}

void TTopicRecord::readMinimalFrom(const std::uint8_t* p) {
    // The defaults are not all zero (order[0] is -1) and the record may have been used before, so
    // every word is cleared first.
    for (int n = 0; n < 18; ++n)
        setWord(n, 0);
    wordWrap = getShort(p);
    autoIndent = getShort(p + 2);
    windowX = notSet;
    windowWidth = notSet;
    desktopValue1 = -1;
    desktopValue2 = -1;
}

} // namespace tarn
