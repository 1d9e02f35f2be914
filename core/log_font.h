#pragma once

#include "core/binary_io.h"

#include <cstddef>
#include <cstdint>

// The 50-byte LOGFONT of the editor fonts (in the general options and in folder headers)
// and the rule for a font that this program can make from one.
namespace tarn {

struct TLogFont {
    static constexpr std::size_t size = 50;
    // The largest character height in pixels that an editor font may have.
    static constexpr int largestHeight = 1000;

    std::int16_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0,
                 clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    TFixedText<32> faceName; // empty: the program's default editor font

    // The record in 50 bytes, as stored.
    static TLogFont fromBytes(const std::uint8_t* p);
    void toBytes(std::uint8_t* p) const;

    // A font can be made from the record: its face name is printable (Windows-1252, no
    // control characters, not only blanks), its height at most largestHeight pixels
    // either way (0: the face's default size) and its weight 0 to 1000. An empty face
    // name is no font to make: the caller takes its default.
    bool canBeMade() const;
    // The same with the size and weight left aside: the face alone can be made.
    bool faceCanBeMade() const;

    bool operator==(const TLogFont&) const = default;
};

} // namespace tarn
