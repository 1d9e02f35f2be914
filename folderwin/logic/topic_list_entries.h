#pragma once

#include "folder/topic_dictionary.h"
#include "folderwin/logic/block_move.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The items of a folder's topic list: the topic keys of the folder's dictionary in
// display order (the dictionary's topic list; nothing is copied). In user order every
// key's order number equals its position, kept in the record's word 8 as well.
namespace tarn {

class TTopicListEntries {
public:
    explicit TTopicListEntries(TTopicDictionary& topics) : topics_(topics) {}

    TTopicDictionary& topics() { return topics_; }
    const std::vector<VTopic*>& entries() const { return topics_.list(); }
    int count() const { return topics_.listCount(); }
    // The key at index, null when out of range.
    const VTopic* at(int index) const;
    bool userOrder() const { return topics_.userOrder(); }

    // Off while a folder loads: added topics are simply appended.
    bool interactive() const { return interactive_; }
    void setInteractive(bool on) { interactive_ = on; }

    // Puts the topic of that name into the list. Not interactive: appended, result -1.
    // Sorted order: at its sorted place. User order: at the anchor (the first selected
    // item, or the last item when none is selected), or just after it when
    // afterSelection is set; the items from there on are renumbered. The new index, or
    // -1 when the dictionary has no such topic or it is listed already.
    int addTopic(std::string_view name, bool afterSelection, int firstSelected);
    // Takes the item out (the topic stays in the dictionary) and renumbers the rest;
    // the number of items left, -1 when index is out of range.
    int deleteItem(int index);

    // First item at or after start (-1: 0) whose name equals name, case ignored.
    int findExact(std::string_view name, int start = -1) const;
    // First item at or after start (-1: 0) whose name begins with text, case ignored.
    int findPrefix(std::string_view text, int start = -1) const;
    // The item that is this very key, searched from first (-1: 0) to last (-1: the last).
    int findEntry(const VTopic* key, int first = -1, int last = -1) const;

    // The selected items (ascending) as one block at target (see planBlockMove); every
    // item keeps order number = position. The plan applied; empty when nothing moved.
    BlockMove moveSelectionTo(const std::vector<int>& selected, int target);

    // Switches between sorted and user order and lists every topic in the new order
    // (in user order each gets its position). When the dictionary fails to deliver the
    // topics the mode is switched back and the list stays; the result is then false.
    bool toggleOrder();

private:
    TTopicDictionary& topics_;
    bool interactive_ = false;
};

// True for the letters and digits of Windows-1252 (type-ahead keys).
bool isAnsiAlphaNumeric(unsigned char c);

// Type-ahead: the first item beginning with the character (case ignored), -1 when
// there is none or the character is no letter or digit. Each key searches on its own.
int typeAheadItem(const TTopicListEntries& entries, unsigned char c);

// Type-ahead over several keys, as list boxes on the desktop do: a key alone selects the
// first item beginning with it (typeAheadItem); letters typed within a second of each
// other select the first item beginning with all of them.
class TTypeAhead {
public:
    static constexpr std::int64_t pauseMilliseconds = 1000;

    // The item to select for the key typed at nowMilliseconds (a steady clock); -1 when
    // the key is no letter or digit, or no item begins with what was typed (the
    // selection then stays, and further keys of the same run find nothing either).
    int keyTyped(const TTopicListEntries& entries, unsigned char c, std::int64_t nowMilliseconds);

private:
    std::string typed_;
    std::int64_t lastKey_ = 0;
};

} // namespace tarn
