/*
 * Works on the dictionary's own topic list: adds, removes, finds and moves items, switches the
 * order, and finds items for typed keys. Changes go through the dictionary, so positions handed
 * out earlier may be stale after one. Reordering builds a full new list first and then hands it
 * over with setList, while type-ahead only reads, through findPrefix.
 */
#include "folderwin/logic/topic_list_entries.h"

#include "core/ansi_case.h"
#include "folder/collation.h"

#include <algorithm>

namespace tarn {
const VTopic* TTopicListEntries::at(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return entries()[std::size_t(index)];
}

int TTopicListEntries::addTopic(std::string_view name, bool afterSelection, int firstSelected) {
    VTopic* key = topics_.findKey(name);
    if (!key)
        return -1;
    // Here -1 is also the result of a successful append.
    if (!interactive_) {
        topics_.appendToList(name);
        return -1;
    }
    int position = 0;
    if (!topics_.userOrder()) {
        position = topics_.sortedListPosition(*key);
    } else if (count() > 0) {
        // With items 0 to 4 and item 2 selected first, the new topic goes to 3 after the
        // selection, otherwise to 2.
        const int anchor = firstSelected >= 0 ? firstSelected : count() - 1;
        position = afterSelection ? anchor + 1 : anchor;
    }
    return topics_.insertIntoList(name, position);
}

int TTopicListEntries::deleteItem(int index) {
    if (!topics_.removeFromList(index))
        return -1;
    return count();
}

int TTopicListEntries::findExact(std::string_view name, int start) const {
    for (int i = std::max(start, 0); i < count(); ++i)
        if (sameTopicName(entries()[std::size_t(i)]->name(), name))
            return i;
    return -1;
}

int TTopicListEntries::findPrefix(std::string_view text, int start) const {
    for (int i = std::max(start, 0); i < count(); ++i)
        if (ansiStartsWith(entries()[std::size_t(i)]->name(), text))
            return i;
    return -1;
}

int TTopicListEntries::findEntry(const VTopic* key, int first, int last) const {
    const int end = last < 0 ? count() - 1 : std::min(last, count() - 1);
    for (int i = std::max(first, 0); i <= end; ++i)
        if (entries()[std::size_t(i)] == key)
            return i;
    return -1;
}

BlockMove TTopicListEntries::moveSelectionTo(const std::vector<int>& selected, int target) {
    // Testing the two ends is enough because the selection is ascending.
    if (selected.empty() || selected.back() >= count() || selected.front() < 0 || target < 0 ||
        target >= count())
        return {};
    BlockMove move = planBlockMove(selected, target);
    // A copy, because the loop still reads the old order from entries() while it fills the new
    // one: with move.first 4 and order[0] 6, item 6 goes to position 4.
    std::vector<VTopic*> keys = entries();
    for (std::size_t i = 0; i < move.order.size(); ++i)
        keys[std::size_t(move.first) + i] = entries()[std::size_t(move.order[i])];
    if (!topics_.setList(keys))
        return {};
    return move;
}

bool TTopicListEntries::toggleOrder() {
    // The mode changes before listTopics so that the topics come in the new order; a failure
    // switches it back before any list is replaced.
    topics_.setUserOrder(!topics_.userOrder());
    std::vector<VTopic*> keys = topics_.listTopics();
    if (topics_.failed() || !topics_.setList(keys)) {
        topics_.setUserOrder(!topics_.userOrder());
        return false;
    }
    return true;
}

bool isAnsiAlphaNumeric(unsigned char c) {
    // A character whose two cases differ is a letter; the switch adds letters without a case
    // partner.
    if ((c >= '0' && c <= '9') || ansiLowerChar(c) != ansiUpperChar(c))
        return true;
    switch (c) {
    case 0x83: // ƒ
    case 0xAA: // ª
    case 0xB5: // µ
    case 0xBA: // º
    case 0xDF: // ß
        return true;
    default:
        return false;
    }
}

int typeAheadItem(const TTopicListEntries& entries, unsigned char c) {
    if (!isAnsiAlphaNumeric(c))
        return -1;
    const char text[1] = {static_cast<char>(c)};
    return entries.findPrefix(std::string_view(text, 1));
}

int TTypeAhead::keyTyped(const TTopicListEntries& entries, unsigned char c,
                         std::int64_t nowMilliseconds) {
    if (!isAnsiAlphaNumeric(c)) {
        typed_.clear();
        return -1;
    }
    // The pause is measured from the previous key: "p" at 0 and "l" at 600 search for "pl", but an
    // "l" at 1700 starts over.
    if (typed_.empty() || nowMilliseconds - lastKey_ >= pauseMilliseconds)
        typed_.clear();
    lastKey_ = nowMilliseconds;
    typed_ += static_cast<char>(c);
    return typed_.size() == 1 ? typeAheadItem(entries, c) : entries.findPrefix(typed_);
}

} // namespace tarn
