#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Plain substring search over Windows-1252 bytes, with or without case (the case
// table of ansi_case.h folds both the text and the searched text). Made once per
// search and used on every name and text: the skip table is built in the constructor,
// so a search over many texts pays for it once.
namespace tarn {

class TAnsiTextSearcher {
public:
    static constexpr std::size_t npos = std::string_view::npos;

    TAnsiTextSearcher(std::string_view what, bool caseSensitive);

    // Offset of the first occurrence at or after from, npos when there is none (an
    // empty searched text is never found).
    std::size_t find(std::string_view text, std::size_t from = 0) const;
    bool foundIn(std::string_view text) const { return find(text) != npos; }

    std::size_t length() const { return what_.size(); }

private:
    // The search with the case table (folded) or without.
    template <bool folded> std::size_t findWith(const unsigned char* text, std::size_t n) const;

    std::string what_; // folded unless case-sensitive
    bool caseSensitive_;
    // Horspool shift for the byte under the window's last position (both cases of each
    // byte unless case-sensitive).
    std::array<std::size_t, 256> shift_{};
};

} // namespace tarn
