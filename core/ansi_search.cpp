#include "core/ansi_search.h"

#include "core/ansi_case.h"

#include <cstring>
#ifdef __SSE2__
#include <immintrin.h>
#endif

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
    const std::size_t at = caseSensitive_ ? findWith<false>(begin, n) : findWith<true>(begin, n);
    return at == npos ? npos : at + from;
}

namespace {

// The bytes from at on equal what (folded) for n bytes, the text folded as it is read.
bool foldedEqual(const unsigned char* at, const unsigned char* what, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (ansiLowerChar(at[k]) != what[k])
            return false;
    return true;
}

// A block of window positions at a time has the first and last bytes compared with the
// searched text's first and last bytes, without case with both of their cases (each
// folded byte has at most one other byte folding onto it); only positions where both
// agree are compared in full. The blocks are 32 positions wide where the processor has
// AVX2, else 16 (SSE2); the last few positions, and processors without either, use
// Horspool. Each returns the first match or npos, and sets *next to the first position
// it did not look at.
#ifdef __SSE2__
// One block of positions for each vector width: load, compare bytes, mask of lanes. The
// vectors travel by reference, never by value, so that a function not built for AVX2
// may hold them without changing the calling convention (clang refuses vector arguments
// and results across such a call).
struct Sse2Lanes {
    using Vector = __m128i;
    static constexpr std::size_t width = 16;
    static void broadcast(Vector& out, unsigned char c) { out = _mm_set1_epi8(char(c)); }
    static void load(Vector& out, const unsigned char* at) {
        out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    }
    static void equalEither(Vector& out, const Vector& v, const Vector& a, const Vector& b) {
        out = _mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b));
    }
    static unsigned bothMask(const Vector& a, const Vector& b) {
        return unsigned(_mm_movemask_epi8(_mm_and_si128(a, b)));
    }
};

struct Avx2Lanes {
    using Vector = __m256i;
    static constexpr std::size_t width = 32;
    [[gnu::target("avx2")]] static void broadcast(Vector& out, unsigned char c) {
        out = _mm256_set1_epi8(char(c));
    }
    [[gnu::target("avx2")]] static void load(Vector& out, const unsigned char* at) {
        out = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    [[gnu::target("avx2")]] static void equalEither(Vector& out, const Vector& v, const Vector& a,
                                                    const Vector& b) {
        out = _mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b));
    }
    [[gnu::target("avx2")]] static unsigned bothMask(const Vector& a, const Vector& b) {
        return unsigned(_mm256_movemask_epi8(_mm256_and_si256(a, b)));
    }
};

// Always inlined into a function built for the lanes' instruction set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <typename Lanes, bool folded>
[[gnu::always_inline]] inline std::size_t findInBlocks(const unsigned char* text, std::size_t n,
                                                       const unsigned char* what, std::size_t m,
                                                       std::size_t* next) {
    using Vector = typename Lanes::Vector;
    const std::size_t lastAt = m - 1;
    Vector first, firstOther, last, lastOther, block, firstEqual, lastEqual;
    Lanes::broadcast(first, what[0]);
    Lanes::broadcast(firstOther, folded ? ansiUpperChar(what[0]) : what[0]);
    Lanes::broadcast(last, what[lastAt]);
    Lanes::broadcast(lastOther, folded ? ansiUpperChar(what[lastAt]) : what[lastAt]);
    const std::size_t middle = m > 2 ? m - 2 : 0;
    std::size_t i = 0;
    for (; i + lastAt + Lanes::width <= n; i += Lanes::width) {
        Lanes::load(block, text + i);
        Lanes::equalEither(firstEqual, block, first, firstOther);
        Lanes::load(block, text + i + lastAt);
        Lanes::equalEither(lastEqual, block, last, lastOther);
        for (unsigned mask = Lanes::bothMask(firstEqual, lastEqual); mask != 0; mask &= mask - 1) {
            const std::size_t at = i + std::size_t(__builtin_ctz(mask));
            if (folded ? foldedEqual(text + at + 1, what + 1, middle)
                       : std::memcmp(text + at + 1, what + 1, middle) == 0)
                return at;
        }
    }
    *next = i;
    return TAnsiTextSearcher::npos;
}
#pragma GCC diagnostic pop

template <bool folded>
[[gnu::target("avx2")]] std::size_t findAvx2(const unsigned char* text, std::size_t n,
                                             const unsigned char* what, std::size_t m,
                                             std::size_t* next) {
    return findInBlocks<Avx2Lanes, folded>(text, n, what, m, next);
}

template <bool folded>
std::size_t findSse2(const unsigned char* text, std::size_t n, const unsigned char* what,
                     std::size_t m, std::size_t* next) {
    return findInBlocks<Sse2Lanes, folded>(text, n, what, m, next);
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

template <bool folded>
std::size_t TAnsiTextSearcher::findWith(const unsigned char* text, std::size_t n) const {
    const auto* what = reinterpret_cast<const unsigned char*>(what_.data());
    const std::size_t m = what_.size();
    std::size_t i = 0;
#ifdef __SSE2__
    const std::size_t found =
        hasAvx2 ? findAvx2<folded>(text, n, what, m, &i) : findSse2<folded>(text, n, what, m, &i);
    if (found != npos)
        return found;
#endif
    const std::size_t lastAt = m - 1;
    const unsigned char lastByte = what[lastAt];
    while (i + m <= n) {
        const unsigned char c = text[i + lastAt];
        if (folded ? ansiLowerChar(c) == lastByte && foldedEqual(text + i, what, lastAt)
                   : c == lastByte && std::memcmp(text + i, what, lastAt) == 0)
            return i;
        i += shift_[c];
    }
    return npos;
}

} // namespace tarn
