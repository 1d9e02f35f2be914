#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// Where the topic dictionary keeps its entries: in blocks of many, in the order they
// were made, so that reading a large folder costs one allocation per block rather than
// one per topic, and emptying the dictionary walks the blocks in order and frees each
// block once. A removed entry's place is taken by the next one made.
namespace tarn {

class PvAssociation;

class TopicEntryPool {
public:
    TopicEntryPool();
    ~TopicEntryPool();
    TopicEntryPool(const TopicEntryPool&) = delete;
    TopicEntryPool& operator=(const TopicEntryPool&) = delete;

    // A new entry; std::bad_alloc (or the entry's own exception) leaves the pool as it was.
    PvAssociation* make(std::string_view name, std::string_view textStoreName);
    // Destroys an entry of this pool.
    void destroy(PvAssociation* entry);
    // Destroys every entry and frees the blocks.
    void clear();

private:
    struct Slot;
    struct Block {
        std::unique_ptr<Slot[]> places;
        std::size_t capacity = 0;
        std::size_t used = 0; // places handed out from the front, live or freed since
    };

    std::vector<Block> blocks_;
    Slot* free_ = nullptr; // freed places, linked through Slot::next
};

} // namespace tarn
