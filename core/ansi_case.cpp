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

} // namespace tarn
