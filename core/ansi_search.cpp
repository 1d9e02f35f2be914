#include "core/ansi_search.h"

#include "core/ansi_case.h"

#include <cstring>

namespace tarn {

TAnsiTextSearcher::TAnsiTextSearcher(std::string_view what, bool caseSensitive)
    : what_(caseSensitive ? std::string(what) : ansiLower(what)), caseSensitive_(caseSensitive) {
    const std::size_t m = what_.size();
    shift_.fill(m);
    for (std::size_t k = 0; k + 1 < m; ++k) {
        const unsigned char c = static_cast<unsigned char>(what_[k]);
        shift_[c] = m - 1 - k;
        if (!caseSensitive_) // the upper-case byte folds onto c as well
            shift_[ansiUpperChar(c)] = m - 1 - k;
    }
}

std::size_t TAnsiTextSearcher::find(std::string_view text, std::size_t from) const {
    if (what_.empty() || from > text.size() || text.size() - from < what_.size())
        return npos;
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data()) + from;
    const std::size_t n = text.size() - from;
    const std::size_t at = caseSensitive_ ? findExact(begin, n) : findFolded(begin, n);
    return at == npos ? npos : at + from;
}

// memmem is the C library's tuned search; case does not matter here.
std::size_t TAnsiTextSearcher::findExact(const unsigned char* text, std::size_t n) const {
    const void* hit = ::memmem(text, n, what_.data(), what_.size());
    return hit ? std::size_t(static_cast<const unsigned char*>(hit) - text) : npos;
}

// Horspool over folded bytes: the window's last byte decides the shift, and only a
// window whose last byte matches is compared from its start.
std::size_t TAnsiTextSearcher::findFolded(const unsigned char* text, std::size_t n) const {
    const auto* what = reinterpret_cast<const unsigned char*>(what_.data());
    const std::size_t m = what_.size();
    const unsigned char last = what[m - 1];
    const std::size_t lastAt = m - 1;
    std::size_t i = 0;
    while (i + m <= n) {
        const unsigned char c = text[i + lastAt];
        if (ansiLowerChar(c) == last) {
            std::size_t k = 0;
            while (k < lastAt && ansiLowerChar(text[i + k]) == what[k])
                ++k;
            if (k == lastAt)
                return i;
        }
        i += shift_[c];
    }
    return npos;
}

} // namespace tarn
