#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The topic dictionary's lookup of entries by name, case ignored. Open addressing with
// linear probing over a power-of-two array; each slot keeps its entry's hash, so that
// probing and growing touch an entry only when the hashes match. Does not own entries.
namespace tarn {

class PvAssociation;

class TopicNameTable {
public:
    std::size_t size() const { return count_; }

    // The entry whose name equals name (case ignored), or null.
    PvAssociation* find(std::string_view name) const;
    // Adds entry unless its name is taken: returns entry when added, else the entry that
    // has the name. Grows first when needed; std::bad_alloc leaves the table unchanged.
    // Right after an erase it never allocates.
    PvAssociation* insert(PvAssociation* entry);
    // The same with the hash of its name (from hashAndPrefetch).
    PvAssociation* insert(PvAssociation* entry, std::uint64_t hash);
    // The hash of name, and a hint to fetch the slot where its probe begins, so that an
    // insert a little later finds it in the cache.
    std::uint64_t hashAndPrefetch(std::string_view name) const;
    // Removes this very entry; false when it is not in the table.
    bool erase(const PvAssociation* entry);
    void clear();
    // Grows at once to hold count entries without growing again; std::bad_alloc leaves
    // the table unchanged.
    void reserve(std::size_t count);

    // Calls f(PvAssociation*) for every entry, in no particular order. f must not change
    // the table.
    template <class F> void forEach(F f) const {
        for (const Slot& slot : slots_)
            if (slot.entry)
                f(slot.entry);
    }

    // Hash of the name's lower-case bytes (the lookup's own hash, not VString::hashValue).
    static std::uint64_t hashName(std::string_view name);

private:
    struct Slot {
        std::uint64_t hash = 0;
        PvAssociation* entry = nullptr; // null: empty
    };

    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(std::uint64_t hash) const { return std::size_t(hash >> shift_); }
    // The slot holding a name with this hash, or the empty slot where the probe ends.
    std::size_t probe(std::string_view name, std::uint64_t hash) const;
    void rehash(std::size_t capacity);
    bool fits(std::size_t count) const;

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    unsigned shift_ = 64;
};

} // namespace tarn
