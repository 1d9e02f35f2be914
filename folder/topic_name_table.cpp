#include "folder/topic_name_table.h"

#include "folder/collation.h"
#include "folder/topic_dictionary.h"

#include <algorithm>
#include <cstring>

namespace tarn {
namespace {

constexpr std::size_t minimumCapacity = 64;

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

// Eight bytes in lower case: without table look-ups when all are ASCII, where only
// A-Z change (each byte below 0x80, so the sums carry into no other byte).
std::uint64_t lowerWord(const unsigned char* p) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if ((word & (0x80 * ones)) == 0) {
        const std::uint64_t atLeastA = word + (0x80 - 'A') * ones;
        const std::uint64_t aboveZ = word + (0x80 - 'Z' - 1) * ones;
        return word | (((atLeastA ^ aboveZ) & (0x80 * ones)) >> 2);
    }
    word = 0;
    for (int i = 0; i < 8; ++i)
        word |= std::uint64_t(ansiLowerChar(p[i])) << (8 * i);
    return word;
}

} // namespace

std::uint64_t TopicNameTable::hashName(std::string_view name) {
    // Eight lower-case bytes at a time: one multiplication per word instead of one per
    // byte.
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    std::size_t n = name.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8)
        h = mix(h, lowerWord(p));
    if (n > 0) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < n; ++i)
            word |= std::uint64_t(ansiLowerChar(p[i])) << (8 * i);
        h = mix(h, word);
    }
    // The slot index comes from the top bits: spread every bit into them.
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

std::size_t TopicNameTable::probe(std::string_view name, std::uint64_t hash) const {
    std::size_t i = home(hash);
    while (const PvAssociation* entry = slots_[i].entry) {
        if (slots_[i].hash == hash && sameTopicName(entry->key.name(), name))
            return i;
        i = (i + 1) & mask();
    }
    return i;
}

PvAssociation* TopicNameTable::find(std::string_view name) const {
    if (count_ == 0)
        return nullptr;
    return slots_[probe(name, hashName(name))].entry;
}

// At most three quarters full, so that every probe ends soon.
bool TopicNameTable::fits(std::size_t count) const {
    return count * 4 <= slots_.size() * 3;
}

void TopicNameTable::reserve(std::size_t count) {
    std::size_t capacity = std::max(slots_.size(), minimumCapacity);
    while (count * 4 > capacity * 3)
        capacity *= 2;
    if (capacity != slots_.size())
        rehash(capacity);
}

std::uint64_t TopicNameTable::hashAndPrefetch(std::string_view name) const {
    const std::uint64_t hash = hashName(name);
    if (!slots_.empty())
        __builtin_prefetch(&slots_[home(hash)]);
    return hash;
}

PvAssociation* TopicNameTable::insert(PvAssociation* entry) {
    return insert(entry, hashName(entry->key.name()));
}

PvAssociation* TopicNameTable::insert(PvAssociation* entry, std::uint64_t hash) {
    if (!fits(count_ + 1))
        rehash(slots_.empty() ? minimumCapacity : slots_.size() * 2);
    Slot& slot = slots_[probe(entry->key.name(), hash)];
    if (slot.entry)
        return slot.entry;
    slot = Slot{hash, entry};
    ++count_;
    return entry;
}

bool TopicNameTable::erase(const PvAssociation* entry) {
    if (count_ == 0)
        return false;
    std::size_t hole = home(hashName(entry->key.name()));
    while (slots_[hole].entry != entry) {
        if (!slots_[hole].entry)
            return false;
        hole = (hole + 1) & mask();
    }
    // Backward shift: every later entry of the run that may live in the hole moves
    // there, so that no probe stops early at it.
    for (std::size_t j = (hole + 1) & mask(); slots_[j].entry; j = (j + 1) & mask()) {
        const std::size_t fromHome = (j - home(slots_[j].hash)) & mask();
        if (fromHome >= ((j - hole) & mask())) {
            slots_[hole] = slots_[j];
            hole = j;
        }
    }
    slots_[hole] = Slot{};
    --count_;
    return true;
}

void TopicNameTable::clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    count_ = 0;
    shift_ = 64;
}

void TopicNameTable::rehash(std::size_t capacity) {
    std::vector<Slot> grown(capacity); // may throw: the table stays as it was
    unsigned bits = 0;
    while ((std::size_t(1) << bits) < capacity)
        ++bits;
    const unsigned shift = 64 - bits;
    for (const Slot& slot : slots_) {
        if (!slot.entry)
            continue;
        std::size_t i = std::size_t(slot.hash >> shift);
        while (grown[i].entry)
            i = (i + 1) & (capacity - 1);
        grown[i] = slot;
    }
    slots_.swap(grown);
    shift_ = shift;
}

} // namespace tarn
