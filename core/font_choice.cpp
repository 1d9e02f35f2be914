/*
 * Converts a font choice to and from the text of a dialog field and a TLogFont record. An empty
 * face stands for no choice in these conversions, whatever the other members hold. Sizes are
 * points in the choice and pixels in the record, and the face name changes between UTF-8 and
 * Windows-1252 on the way.
 */
#include "core/font_choice.h"

#include "core/ansi_text.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace tarn {
// The order of the six lines is the format: fromField reads them by position.
std::string FontChoice::toField() const {
    if (face.empty())
        return {};
    std::ostringstream text;
    text << face << '\n'
         << points << '\n'
         << weight << '\n'
         << int(italic) << '\n'
         << int(underline) << '\n'
         << int(strikeOut);
    return text.str();
}

std::optional<FontChoice> FontChoice::fromField(const std::string& text) {
    if (text.empty())
        return FontChoice{};
    std::vector<std::string> parts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        parts.push_back(line);
    if (parts.size() != 6 || parts[0].empty())
        return std::nullopt;
    std::vector<int> numbers;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        char* end = nullptr;
        const long value = std::strtol(parts[i].c_str(), &end, 10);
        // An empty line needs its own test, as strtol then leaves end at the terminating zero,
        // just as after a full number; "12x" is caught by *end. Numbers too large for a long come
        // back as its limit and fail the range.
        if (parts[i].empty() || *end != '\0' || value < 0 || value > 1000)
            return std::nullopt;
        numbers.push_back(int(value));
    }
    FontChoice font;
    font.face = parts[0];
    font.points = numbers[0];
    font.weight = numbers[1];
    font.italic = numbers[2] != 0;
    font.underline = numbers[3] != 0;
    font.strikeOut = numbers[4] != 0;
    return font;
}

int FontChoice::heightForPoints(int points) {
    // Adding 36, half of 72, rounds to the nearest pixel. At 96 pixels per inch, 10 points give
    // 996 / 72 = 13, so -13; pointsForHeight turns that into 984 / 96 = 10 again.
    return -((points * logFontPixelsPerInch + 36) / 72);
}

int FontChoice::pointsForHeight(int height) {
    const int pixels = std::abs(height);
    return (pixels * 72 + logFontPixelsPerInch / 2) / logFontPixelsPerInch;
}

FontChoice FontChoice::fromLogFont(const TLogFont& logFont, int fallbackPoints) {
    FontChoice font;
    font.face = ansiToUtf8(logFont.faceName.str());
    if (font.face.empty())
        return {};
    font.points = logFont.height != 0 ? pointsForHeight(logFont.height) : fallbackPoints;
    // A weight of 0 leaves the choice open in a Windows LOGFONT; 400 is the normal weight.
    font.weight = logFont.weight > 0 ? logFont.weight : 400;
    font.italic = logFont.italic != 0;
    font.underline = logFont.underline != 0;
    font.strikeOut = logFont.strikeOut != 0;
    return font;
}

TLogFont FontChoice::toLogFont() const {
    TLogFont logFont;
    if (face.empty())
        return logFont;
    logFont.height = std::int16_t(heightForPoints(points));
    logFont.weight = std::int16_t(weight);
    logFont.italic = italic ? 1 : 0;
    logFont.underline = underline ? 1 : 0;
    logFont.strikeOut = strikeOut ? 1 : 0;
    logFont.faceName.assign(utf8ToAnsi(face));
    return logFont;
}

} // namespace tarn
