#pragma once

#include "core/log_font.h"

#include <cstdint>
#include <optional>
#include <string>

// A font as the options dialogs and the font picker pass it around: face (UTF-8), point
// size and style. It goes into a Windows LOGFONT record (50 bytes, heights in pixels at
// 96 pixels per inch, the face in Windows-1252) and into one dialog field as text.
namespace tarn {

inline constexpr int minimumFontPoints = 6;
inline constexpr int maximumFontPoints = 30;
inline constexpr int logFontPixelsPerInch = 96;

struct FontChoice {
    std::string face;
    int points = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool empty() const { return face.empty(); }
    bool operator==(const FontChoice&) const = default;

    // The dialog field: "face\npoints\nweight\nitalic\nunderline\nstrikeOut"; empty for
    // no font.
    std::string toField() const;
    // Nothing when the text is not such a field; an empty text is no font.
    static std::optional<FontChoice> fromField(const std::string& text);

    // The LOGFONT: the height is -(points * 96 / 72) pixels; an empty face gives an
    // all-zero record. fallbackPoints is used when the record holds no height.
    static FontChoice fromLogFont(const TLogFont& logFont, int fallbackPoints = 0);
    TLogFont toLogFont() const;
    // Character height in pixels for a LOGFONT (negative) and back.
    static int heightForPoints(int points);
    static int pointsForHeight(int height);
};

} // namespace tarn
