#include "folder/topic_entry_pool.h"

#include "folder/topic_dictionary.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace tarn {
namespace {

// The first block is small, so that small folders stay small; later ones grow.
constexpr std::size_t firstBlockSize = 64;
constexpr std::size_t largestBlockSize = 4096;

} // namespace

// The storage of one entry, or (once freed) a link in the free list.
struct TopicEntryPool::Slot {
    alignas(PvAssociation) unsigned char bytes[sizeof(PvAssociation)];
    bool live = false;
    Slot* next = nullptr;

    PvAssociation* entry() { return std::launder(reinterpret_cast<PvAssociation*>(bytes)); }
};

TopicEntryPool::TopicEntryPool() = default;

TopicEntryPool::~TopicEntryPool() {
    clear();
}

PvAssociation* TopicEntryPool::make(std::string_view name, std::string_view textStoreName) {
    Slot* slot = free_;
    if (!slot) {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
            Block block;
            block.capacity = std::min(largestBlockSize, firstBlockSize << blocks_.size());
            block.places.reset(new Slot[block.capacity]);
            blocks_.reserve(blocks_.size() + 1);
            blocks_.push_back(std::move(block));
        }
        slot = &blocks_.back().places[blocks_.back().used];
        new (slot->bytes) PvAssociation(name, textStoreName);
        ++blocks_.back().used;
    } else {
        new (slot->bytes) PvAssociation(name, textStoreName);
        free_ = slot->next;
    }
    slot->live = true;
    return slot->entry();
}

void TopicEntryPool::destroy(PvAssociation* entry) {
    static_assert(offsetof(Slot, bytes) == 0);
    Slot* slot = reinterpret_cast<Slot*>(entry);
    entry->~PvAssociation();
    slot->live = false;
    slot->next = free_;
    free_ = slot;
}

void TopicEntryPool::clear() {
    for (Block& block : blocks_)
        for (std::size_t i = 0; i < block.used; ++i)
            if (block.places[i].live)
                block.places[i].entry()->~PvAssociation();
    blocks_.clear();
    free_ = nullptr;
}

} // namespace tarn
