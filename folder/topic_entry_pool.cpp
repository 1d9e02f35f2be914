#include "folder/topic_entry_pool.h"

#include "folder/topic_dictionary.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tarn {
namespace {

// The first block is small, so that small folders stay small; later ones grow.
constexpr std::size_t firstBlockSize = 64;
constexpr std::size_t largestBlockSize = 4096;
// Room for many names of usual length, and more than the longest name.
constexpr std::size_t nameChunkSize = 16 * 1024;

} // namespace

// The storage of one entry, or (once freed) a link in the free list. Nothing is set
// until the place is handed out, so that a new block's pages stay untouched until used.
union TopicEntryPool::Slot {
    alignas(PvAssociation) unsigned char bytes[sizeof(PvAssociation)];
    Slot* next;

    PvAssociation* entry() { return std::launder(reinterpret_cast<PvAssociation*>(bytes)); }
};

bool TopicEntryPool::Block::holds(const Slot* slot) const {
    return slot >= places.get() && slot < places.get() + capacity;
}

bool TopicEntryPool::Block::isLive(std::size_t i) const {
    return (live[i / 64] >> (i % 64)) & 1;
}

void TopicEntryPool::Block::setLive(std::size_t i, bool on) {
    const std::uint64_t bit = std::uint64_t(1) << (i % 64);
    live[i / 64] = on ? live[i / 64] | bit : live[i / 64] & ~bit;
}

TopicEntryPool::TopicEntryPool() = default;

TopicEntryPool::~TopicEntryPool() {
    clear();
}

void TopicEntryPool::addBlock(std::size_t capacity) {
    Block block;
    block.capacity = capacity;
    block.places.reset(new Slot[capacity]);
    block.live.reset(new std::uint64_t[(capacity + 63) / 64]());
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back(std::move(block));
}

void TopicEntryPool::reserve(std::size_t count) {
    const std::size_t left = blocks_.empty() ? 0 : blocks_.back().capacity - blocks_.back().used;
    if (count > left)
        addBlock(count);
}

std::string_view TopicEntryPool::keepName(std::string_view name) {
    if (name.size() > nameSpaceLeft_) {
        const std::size_t size = std::max(nameChunkSize, name.size());
        nameChunks_.reserve(nameChunks_.size() + 1);
        nameChunks_.push_back(std::unique_ptr<char[]>(new char[size]));
        nameSpace_ = nameChunks_.back().get();
        nameSpaceLeft_ = size;
    }
    char* kept = nameSpace_;
    std::copy(name.begin(), name.end(), kept);
    nameSpace_ += name.size();
    nameSpaceLeft_ -= name.size();
    return {kept, name.size()};
}

PvAssociation* TopicEntryPool::make(std::string_view name, std::string_view textStoreName) {
    const VTopic::StoredName stored{keepName(name)};
    if (Slot* slot = free_) {
        Slot* next = slot->next; // the entry takes the link's place
        try {
            new (slot->bytes) PvAssociation(stored, textStoreName);
        } catch (...) {
            slot->next = next; // a constructor that failed may have written over it
            throw;
        }
        free_ = next;
        Block& block = blockOf(slot);
        block.setLive(std::size_t(slot - block.places.get()), true);
        return slot->entry();
    }
    if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity)
        addBlock(std::min(largestBlockSize, firstBlockSize << blocks_.size()));
    Block& block = blocks_.back();
    Slot* slot = &block.places[block.used];
    new (slot->bytes) PvAssociation(stored, textStoreName);
    block.setLive(block.used++, true);
    return slot->entry();
}

TopicEntryPool::Block& TopicEntryPool::blockOf(const Slot* slot) {
    // The newest blocks are the largest and hold most entries.
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block)
        if (block->holds(slot))
            return *block;
    std::abort(); // not an entry of this pool
}

void TopicEntryPool::destroy(PvAssociation* entry) {
    static_assert(offsetof(Slot, bytes) == 0);
    Slot* slot = reinterpret_cast<Slot*>(entry);
    Block& block = blockOf(slot);
    entry->~PvAssociation();
    block.setLive(std::size_t(slot - block.places.get()), false);
    slot->next = free_;
    free_ = slot;
}

void TopicEntryPool::clear() {
    for (Block& block : blocks_)
        for (std::size_t i = 0; i < block.used; ++i)
            if (block.isLive(i))
                block.places[i].entry()->~PvAssociation();
    blocks_.clear();
    free_ = nullptr;
    nameChunks_.clear();
    nameSpace_ = nullptr;
    nameSpaceLeft_ = 0;
}

} // namespace tarn
