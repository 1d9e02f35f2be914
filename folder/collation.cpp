#include "folder/collation.h"

#include <array>

namespace tarn {
namespace {

// Per byte (after case folding): up to two primary weights (0 = ignorable) and a
// secondary weight that tells accented letters from their base letter.
struct Weights {
    std::uint8_t primary1 = 0;
    std::uint8_t primary2 = 0;
    std::uint8_t secondary = 0;
};

// The base letter of a lower-case Windows-1252 letter, 0 for anything else.
constexpr char baseLetter(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return char(c);
    if (c >= 0xE0 && c <= 0xE5)
        return 'a';
    if (c == 0xE7)
        return 'c';
    if (c >= 0xE8 && c <= 0xEB)
        return 'e';
    if (c >= 0xEC && c <= 0xEF)
        return 'i';
    if (c == 0xF0)
        return 'd';
    if (c == 0xF1)
        return 'n';
    if ((c >= 0xF2 && c <= 0xF6) || c == 0xF8)
        return 'o';
    if (c >= 0xF9 && c <= 0xFC)
        return 'u';
    if (c == 0xFD || c == 0xFF)
        return 'y';
    switch (c) {
    case 0x83:
        return 'f'; // ƒ
    case 0x9A:
        return 's'; // š
    case 0x9E:
        return 'z'; // ž
    case 0xAA:
        return 'a'; // ª
    case 0xBA:
        return 'o'; // º
    default:
        return 0;
    }
}

constexpr bool isIgnorable(unsigned char c) {
    return c == '-' || c == '\'' || c == 0xAD;
}

struct Tables {
    std::array<Weights, 256> weights{};
};

constexpr Tables makeTables() {
    Tables t{};
    // Weight ranges: symbols 1.., digits after them, letters a-z after the digits,
    // then þ and µ.
    std::uint8_t next = 1;
    for (int c = 0; c < 256; ++c) {
        unsigned char l = ansiLowerChar(c);
        if (l != c)
            continue; // an upper-case letter; takes the weights of its lower case
        bool symbol = !isIgnorable(l) && !(l >= '0' && l <= '9') && baseLetter(l) == 0 &&
                      l != 0xB9 && l != 0xB2 && l != 0xB3 && l != 0xE6 && l != 0x9C && l != 0xDF &&
                      l != 0xFE && l != 0xB5;
        if (symbol)
            t.weights[c].primary1 = next++;
    }
    const std::uint8_t digit0 = next;
    const std::uint8_t letterA = digit0 + 10;
    for (int d = 0; d < 10; ++d)
        t.weights['0' + d].primary1 = digit0 + d;
    t.weights[0xB9] = {std::uint8_t(digit0 + 1), 0, 0xB9}; // superscript one
    t.weights[0xB2] = {std::uint8_t(digit0 + 2), 0, 0xB2};
    t.weights[0xB3] = {std::uint8_t(digit0 + 3), 0, 0xB3};
    for (int c = 0; c < 256; ++c) {
        char base = baseLetter(static_cast<unsigned char>(c));
        if (base != 0 && ansiLowerChar(c) == c)
            t.weights[c] = {std::uint8_t(letterA + (base - 'a')), 0,
                            std::uint8_t(c < 0x80 ? 0 : c)};
    }
    auto letter = [&](char base) { return std::uint8_t(letterA + (base - 'a')); };
    t.weights[0xE6] = {letter('a'), letter('e'), 0xE6};   // æ
    t.weights[0x9C] = {letter('o'), letter('e'), 0x9C};   // œ
    t.weights[0xDF] = {letter('s'), letter('s'), 0xDF};   // ß
    t.weights[0xFE] = {std::uint8_t(letterA + 26), 0, 0}; // þ after z
    t.weights[0xB5] = {std::uint8_t(letterA + 27), 0, 0}; // µ
    for (int c = 0; c < 256; ++c)
        if (ansiLowerChar(c) != c)
            t.weights[c] = t.weights[ansiLowerChar(c)];
    return t;
}

constexpr Tables tables = makeTables();
static_assert(tables.weights['a'].primary1 > tables.weights['9'].primary1);
static_assert(tables.weights['9'].primary1 > tables.weights['~'].primary1);
static_assert(tables.weights['-'].primary1 == 0);

// Walks the primary weights of a name, skipping ignorable bytes.
class PrimaryWalk {
public:
    explicit PrimaryWalk(std::string_view s)
        : p_(reinterpret_cast<const unsigned char*>(s.data())), end_(p_ + s.size()) {}
    // The next weight with its secondary weight; false at the end.
    bool next(std::uint8_t& primary, std::uint8_t& secondary) {
        if (pending_) {
            primary = pending_;
            secondary = pendingSecondary_;
            pending_ = 0;
            return true;
        }
        while (p_ != end_) {
            const Weights& w = tables.weights[*p_++];
            if (w.primary1 == 0)
                continue;
            primary = w.primary1;
            secondary = w.secondary;
            pending_ = w.primary2;
            pendingSecondary_ = w.secondary;
            return true;
        }
        return false;
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
    std::uint8_t pending_ = 0;
    std::uint8_t pendingSecondary_ = 0;
};

// The last level: the folded bytes, an ignorable byte after every other, so that
// "coop" sorts before "co-op".
int tertiaryWeight(unsigned char c) {
    return (isIgnorable(c) ? 0x100 : 0) | ansiLowerChar(c);
}

int compareFolded(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int d = tertiaryWeight(static_cast<unsigned char>(a[i])) -
                tertiaryWeight(static_cast<unsigned char>(b[i]));
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

bool sameTopicName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ansiStartsWith(a, b);
}

int compareTopicNames(std::string_view a, std::string_view b) {
    PrimaryWalk wa(a), wb(b);
    int secondary = 0; // the first secondary difference, used when primaries tie
    for (;;) {
        std::uint8_t pa = 0, pb = 0, sa = 0, sb = 0;
        bool ha = wa.next(pa, sa);
        bool hb = wb.next(pb, sb);
        if (!ha || !hb) {
            if (ha != hb)
                return ha ? 1 : -1;
            break;
        }
        if (pa != pb)
            return int(pa) - int(pb);
        if (secondary == 0)
            secondary = int(sa) - int(sb);
    }
    if (secondary != 0)
        return secondary;
    return compareFolded(a, b);
}

std::string collationKey(std::string_view name) {
    std::string primaries, secondaries;
    primaries.reserve(name.size() + 4);
    secondaries.reserve(name.size() + 4);
    PrimaryWalk walk(name);
    std::uint8_t p = 0, s = 0;
    while (walk.next(p, s)) {
        primaries += char(p);
        secondaries += char(s);
    }
    std::string key = primaries;
    key += '\0';
    key += secondaries;
    key += '\0';
    for (char c : name) {
        int w = tertiaryWeight(static_cast<unsigned char>(c));
        key += char(1 + (w >> 8));
        key += char(w & 0xFF);
    }
    return key;
}

} // namespace tarn
