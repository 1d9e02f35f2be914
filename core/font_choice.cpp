#include "core/font_choice.h"

#include "core/ansi_text.h"
#include "core/binary_io.h"
#include "core/general_options.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace tarn {
namespace {

constexpr std::size_t weightOffset = 8;
constexpr std::size_t italicOffset = 10;
constexpr std::size_t underlineOffset = 11;
constexpr std::size_t strikeOutOffset = 12;
constexpr std::size_t faceOffset = 18;
constexpr std::size_t faceSize = 32;

} // namespace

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
    return -((points * logFontPixelsPerInch + 36) / 72);
}

int FontChoice::pointsForHeight(int height) {
    const int pixels = std::abs(height);
    return (pixels * 72 + logFontPixelsPerInch / 2) / logFontPixelsPerInch;
}

FontChoice FontChoice::fromLogFont(const std::uint8_t* logFont, int fallbackPoints) {
    FontChoice font;
    font.face = ansiToUtf8(getFixedText(logFont + faceOffset, faceSize));
    if (font.face.empty())
        return {};
    const auto height = std::int16_t(getWord(logFont));
    font.points = height != 0 ? pointsForHeight(height) : fallbackPoints;
    const auto weight = std::int16_t(getWord(logFont + weightOffset));
    font.weight = weight > 0 ? weight : 400;
    font.italic = logFont[italicOffset] != 0;
    font.underline = logFont[underlineOffset] != 0;
    font.strikeOut = logFont[strikeOutOffset] != 0;
    return font;
}

void FontChoice::toLogFont(std::uint8_t* logFont) const {
    std::memset(logFont, 0, logFontSize);
    if (face.empty())
        return;
    putWord(logFont, std::uint16_t(std::int16_t(heightForPoints(points))));
    putWord(logFont + weightOffset, std::uint16_t(weight));
    logFont[italicOffset] = italic ? 1 : 0;
    logFont[underlineOffset] = underline ? 1 : 0;
    logFont[strikeOutOffset] = strikeOut ? 1 : 0;
    putFixedText(logFont + faceOffset, faceSize, utf8ToAnsi(face));
}

} // namespace tarn
