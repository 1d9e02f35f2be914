/*
 * Converts a font record between its 50 stored bytes and fields, and decides whether a font can be
 * made from it. Both conversions use the same fixed offsets, so an offset changed in one must
 * change in the other.
 */
#include "core/log_font.h"

#include <cstring>
#include <string>

namespace tarn {

TLogFont TLogFont::fromBytes(const std::uint8_t* p) {
    TLogFont font;
    font.height = getShort(p);
    font.width = getShort(p + 2);
    font.escapement = getShort(p + 4);
    font.orientation = getShort(p + 6);
    font.weight = getShort(p + 8);
    font.italic = p[10];
    font.underline = p[11];
    font.strikeOut = p[12];
    font.charSet = p[13];
    font.outPrecision = p[14];
    font.clipPrecision = p[15];
    font.quality = p[16];
    font.pitchAndFamily = p[17];
    std::memcpy(font.faceName.bytes.data(), p + 18, font.faceName.bytes.size());
    return font;
}

void TLogFont::toBytes(std::uint8_t* p) const {
    // The cast keeps the bit pattern of a negative value: -13 is stored as 65523, which reads back
    // as -13.
    putWord(p, std::uint16_t(height));
    putWord(p + 2, std::uint16_t(width));
    putWord(p + 4, std::uint16_t(escapement));
    putWord(p + 6, std::uint16_t(orientation));
    putWord(p + 8, std::uint16_t(weight));
    p[10] = italic;
    p[11] = underline;
    p[12] = strikeOut;
    p[13] = charSet;
    p[14] = outPrecision;
    p[15] = clipPrecision;
    p[16] = quality;
    p[17] = pitchAndFamily;
    std::memcpy(p + 18, faceName.bytes.data(), faceName.bytes.size());
}

bool TLogFont::faceCanBeMade() const {
    const std::string face = faceName.str();
    bool visible = false;
    // Taken as unsigned so that Windows-1252 letters from 0x80 up pass; as negative values they
    // would fall below 0x20 and be refused. An empty name skips the loop and gives false.
    for (unsigned char c : face) {
        if (c < 0x20 || c == 0x7F)
            return false;
        visible = visible || c != ' ';
    }
    return visible;
}

bool TLogFont::canBeMade() const {
    // Widened to int before the sign is turned, since 32768 does not fit in 16 bits; a height of
    // -32768 is then refused as too large.
    const int pixels = height < 0 ? -int(height) : int(height);
    return faceCanBeMade() && pixels <= largestHeight && weight >= 0 && weight <= 1000;
}

} // namespace tarn
