#pragma once

#include "folder/topic.h"
#include "folder/topic_entry_pool.h"
#include "folder/topic_info.h"
#include "folder/topic_name_table.h"
#include "folder/topic_record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A folder's topics: lookup by name (ignoring case) and the topic list, the display
// order that the folder's list shows and the folder file is written in.
namespace tarn {

// A topic's key and value; owns both.
class PvAssociation {
public:
    explicit PvAssociation(std::string_view name, std::string_view textStoreName = {})
        : key(name), value(textStoreName) {
        key.info = &value;
    }
    // An entry of a dictionary, whose name the dictionary keeps.
    PvAssociation(VTopic::StoredName name, std::string_view textStoreName)
        : key(name), value(textStoreName) {
        key.info = &value;
    }
    PvAssociation(const PvAssociation&) = delete;
    PvAssociation& operator=(const PvAssociation&) = delete;

    const char* nameOf() const { return "PvAssociation"; }
    bool isEqual(const PvAssociation& other) const { return key.isEqual(other.key); }
    std::uint16_t hashValue() const { return key.hashValue(); }
    // "PvAssociation { key, value }\n"
    void printOn(std::ostream& out) const;

    VTopic key;
    TFileSpec value;
};

// What the dictionary tells the folder window (not owned). Both do nothing by default.
class TTopicDictionaryListener {
public:
    virtual ~TTopicDictionaryListener() = default;
    // The number of topics changed (the window shows the count unless it is loading).
    virtual void topicCountChanged() {}
    // A topic was renamed: the folder counts as modified.
    virtual void folderModified() {}
};

class TTopicDictionary {
public:
    TTopicDictionary();
    ~TTopicDictionary();
    TTopicDictionary(const TTopicDictionary&) = delete;
    TTopicDictionary& operator=(const TTopicDictionary&) = delete;

    void setListener(TTopicDictionaryListener* listener) { listener_ = listener; }

    // Set when the last operation ran out of memory (message 5 was shown); each lookup
    // resets it.
    bool failed() const { return failed_; }
    // 1: the list is in the user's own order (by position); 0: sorted by name.
    bool userOrder() const { return userOrder_; }
    void setUserOrder(bool on) { userOrder_ = on; }

    std::size_t count() const { return topics_.size(); }

    // Adds a topic with default record; false when the name exists (case ignored) or
    // memory ran out. The topic is not in the topic list until inserted there.
    bool addTopic(std::string_view name, std::string_view textStoreName = {});
    // addTopic giving the new entry, so that a caller filling it needs no lookup; null
    // when the name exists (failed() false) or memory ran out (failed() true).
    PvAssociation* addTopicEntry(std::string_view name, std::string_view textStoreName = {});
    // Removes the topic and its list entry; false when not found.
    bool removeTopic(std::string_view name);
    // False when newName is another topic's name, or when memory ran out (message 5, the
    // old name stays); true (and nothing done) when oldName is not a topic. The key keeps
    // its list place.
    bool renameTopic(std::string_view oldName, std::string_view newName);
    // Removes every topic.
    void clear();
    // Makes room for count topics in all (entries, lookup and list) at once, so that
    // reading a large folder does not grow them step by step. Only a hint: when memory
    // is short it does nothing, and adding topics reports the shortage as ever.
    void reserve(std::size_t count);

    // By name; null when missing. findKey and keyAt refresh the key's order words from
    // record words 8-14.
    VTopic* findKey(std::string_view name);
    TFileSpec* infoOf(std::string_view name);
    TTopicRecord* recordOf(std::string_view name);
    const std::string* textStoreName(std::string_view name);
    bool setTextStoreName(std::string_view name, std::string_view textStoreName);
    bool setTextLocation(std::string_view name, std::int32_t start, std::int32_t end);
    bool getTextLocation(std::string_view name, std::int32_t& start, std::int32_t& end);
    bool setRecord(std::string_view name, const std::uint8_t* bytes36);
    bool setEditorFlags(std::string_view name, bool wordWrap, bool autoIndent);
    bool getEditorFlags(std::string_view name, bool& wordWrap, bool& autoIndent);
    bool setStateFlags(std::string_view name, std::uint16_t bits);
    bool clearStateFlags(std::string_view name, std::uint16_t bits);
    std::uint16_t stateFlags(std::string_view name);

    // By topic list index; null (or false, or 0) when out of range.
    VTopic* keyAt(int index);
    TFileSpec* infoAt(int index);
    TTopicRecord* recordAt(int index);
    const std::string* textStoreNameAt(int index);
    bool setTextStoreNameAt(int index, std::string_view textStoreName);
    bool setTextLocationAt(int index, std::int32_t start, std::int32_t end);
    bool setEditorFlagsAt(int index, bool wordWrap, bool autoIndent);
    bool getEditorFlagsAt(int index, bool& wordWrap, bool& autoIndent);
    bool setStateFlagsAt(int index, std::uint16_t bits);
    bool clearStateFlagsAt(int index, std::uint16_t bits);
    std::uint16_t stateFlagsAt(int index);

    // Topics that had an open editor without a custom position lose their window
    // position; then every topic's state flags become 0 and words 16 and 17 -1.
    void resetDesktopState();

    // The topics whose names contain filter (ignoring case; empty: all), ordered by
    // VTopic::isLessThan in the current order mode. Each key's index is set to its
    // place in the result unless keepIndex is set. Not owning.
    std::vector<VTopic*> listTopics(std::string_view filter = {}, bool keepIndex = false);

    // The topic list (display order).
    int listCount() const { return int(list_.size()); }
    const std::vector<VTopic*>& list() const { return list_; }
    // Index of the topic in the list, -1 when it is not there.
    int listIndexOf(std::string_view name) const;
    // Appends the topic to the list (while loading); returns its index, -1 when the
    // name is not a topic or is in the list already.
    int appendToList(std::string_view name);
    // The same for an entry of this dictionary, without a lookup.
    int appendToList(PvAssociation& entry);
    // Inserts the topic at index (clamped). In user order every entry from index on
    // gets its position as order word 0 (key and record word 8).
    int insertIntoList(std::string_view name, int index);
    // Where the key belongs in a list sorted by VTopic::isLessThan.
    int sortedListPosition(const VTopic& key) const;
    // Takes the entry out of the list (the topic stays); renumbers as insertIntoList.
    bool removeFromList(int index);
    // Replaces the list by these keys of this dictionary, in this order; in user order
    // each gets its position. False (and no change) when a key is foreign or repeated.
    bool setList(const std::vector<VTopic*>& keys);
    // In user order: order word 0 of every entry from `from` on becomes its position.
    void renumberPositions(int from = 0);
    // Orders the list by VTopic::isLessThan, keeping the order of equal keys (a list
    // that is in order already costs one pass). Positions are left as they are.
    void sortList();

    // Opening a reader over a topic's text needs the folder's file: the text store
    // (folder/topic_text_store.h) provides it.

private:
    PvAssociation* find(std::string_view name);
    VTopic* at(int index);
    void refreshOrder(VTopic& key);
    void notifyCountChanged();
    void reportMemoryShortage();

    TopicEntryPool pool_; // owns the entries
    TopicNameTable topics_;
    std::vector<VTopic*> list_;
    TTopicDictionaryListener* listener_ = nullptr;
    bool failed_ = false;
    bool userOrder_ = true;
};

// The longest topic name a folder file can hold, in Windows-1252 bytes.
inline constexpr std::size_t maxTopicNameLength = 255;

// The name without the TAB, LF, CR and space characters at both ends.
std::string_view trimTopicName(std::string_view name);
// Name normalisation before adding or renaming: trims the name and cuts what remains to
// 255 bytes. An empty result is refused by the caller.
std::string normalizeTopicName(std::string_view name);

enum class TopicNameCheck { accepted, empty, refused };
// A name given for adding or renaming a topic (Windows-1252), trimmed into name, which
// is then empty (the caller's command just ends), accepted, or refused after an error
// box saying why: longer than maxTopicNameLength (never cut silently: a cut name is one
// the user did not give), or holding a control character (0x00 to 0x1F, 0x7F), which
// would break the name apart in lists, messages and on terminals.
TopicNameCheck checkTopicName(std::string_view given, std::string& name);

// A topic name (Windows-1252) as messages show it: UTF-8, control characters escaped.
std::string topicNameForMessage(std::string_view name);

} // namespace tarn
