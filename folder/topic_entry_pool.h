#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Where the topic dictionary keeps its entries and their names: in blocks of many, in
// the order they were made, so that reading a large folder costs one allocation per
// block rather than one or two per topic, and emptying the dictionary walks the blocks
// in order and frees each block once. A removed entry's place is taken by the next one
// made; the bytes of a replaced or removed name stay until the pool is emptied.
namespace tarn {

class PvAssociation;

class TopicEntryPool {
public:
    TopicEntryPool();
    ~TopicEntryPool();
    TopicEntryPool(const TopicEntryPool&) = delete;
    TopicEntryPool& operator=(const TopicEntryPool&) = delete;

    // A new entry, its name kept in the pool; std::bad_alloc (or the entry's own
    // exception) leaves the pool as it was, but for the kept name's bytes.
    PvAssociation* make(std::string_view name, std::string_view textStoreName);
    // A copy of name that lives as long as the pool's entries (until clear).
    std::string_view keepName(std::string_view name);
    // Destroys an entry of this pool.
    void destroy(PvAssociation* entry);
    // Destroys every entry and frees the blocks.
    void clear();
    // Makes room for about count more entries in one block, so that a large folder
    // needs no chain of growing blocks. A hint: std::bad_alloc is passed on unchanged.
    void reserve(std::size_t count);

private:
    union Slot;
    struct Block {
        std::unique_ptr<Slot[]> places;
        std::unique_ptr<std::uint64_t[]> live; // a bit a place: it holds an entry
        std::size_t capacity = 0;
        std::size_t used = 0; // places handed out from the front, live or freed since

        bool holds(const Slot* slot) const;
        bool isLive(std::size_t i) const;
        void setLive(std::size_t i, bool on);
    };

    // Appends an empty block of capacity places; std::bad_alloc leaves the pool as it was.
    void addBlock(std::size_t capacity);
    Block& blockOf(const Slot* slot);

    std::vector<Block> blocks_;
    // Name bytes, in chunks filled from the front: the last one's free space.
    std::vector<std::unique_ptr<char[]>> nameChunks_;
    char* nameSpace_ = nullptr;
    std::size_t nameSpaceLeft_ = 0;
    Slot* free_ = nullptr; // freed places, linked through Slot::next
};

} // namespace tarn
