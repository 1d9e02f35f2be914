/*
 * Gives VString its case-insensitive order, equality and hash on top of the collation functions.
 */
#include "folder/vstring.h"

#include "folder/collation.h"

namespace tarn {

std::uint16_t vstringHash(std::string_view text) {
    std::uint16_t hash = 0;
    auto step = [&hash](unsigned char c) {
        hash ^= ansiLowerChar(c);
        // The cast drops the bit shifted out at the top, and hash >> 15 brings it back as bit 0:
        // 0x8001 becomes 0x0003.
        hash = std::uint16_t((hash << 1) | (hash >> 15));
    };
    for (char c : text)
        step(static_cast<unsigned char>(c));
    step(0); // the terminating zero counts as well
    return hash;
}

bool VString::isEqual(const VString& other) const {
    return sameTopicName(text_, other.text_);
}

bool VString::isLessThan(const VString& other) const {
    return compareTopicNames(text_, other.text_) < 0;
}

std::uint16_t VString::hashValue() const {
    return vstringHash(text_);
}

} // namespace tarn
