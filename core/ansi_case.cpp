/*
 * Applies the header's one-byte case tables to whole strings: the two converters change a copy
 * byte by byte, and the prefix test folds both sides as it compares, without building new strings.
 */
#include "core/ansi_case.h"

namespace tarn {

std::string ansiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(ansiLowerChar(static_cast<unsigned char>(c)));
    return out;
}

std::string ansiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(ansiUpperChar(static_cast<unsigned char>(c)));
    return out;
}

bool ansiStartsWith(std::string_view text, std::string_view prefix) {
    // Keeps text[i] in range below; an empty prefix matches every text.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (ansiLowerChar(static_cast<unsigned char>(text[i])) !=
            ansiLowerChar(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace tarn
