/*
 * Keeps a folder's topics in three linked structures: pool_ owns the entries, topics_ finds them
 * by name, and list_ holds pointers to the keys in display order. The accessors by name go through
 * find and those by index through at, and both end at the same entry, whose key points to its
 * value. Pointers in topics_ and list_ must go before the entry they point to is destroyed. A
 * key's order words are a copy of those in its record, refreshed before sorting. Memory shortages
 * while adding, renaming or listing topics become failed_ and a message.
 */
#include "folder/topic_dictionary.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folder/collation.h"

#include <algorithm>
#include <new>

namespace tarn {

void PvAssociation::printOn(std::ostream& out) const {
    out << nameOf() << " { ";
    key.printOn(out);
    out << ", ";
    value.printOn(out);
    out << " }\n";
}

TTopicDictionary::TTopicDictionary() = default;

TTopicDictionary::~TTopicDictionary() {
    clear();
}

// The pointers go first and the pool that owns their targets last. The listener is not called.
void TTopicDictionary::clear() {
    list_.clear();
    topics_.clear();
    pool_.clear();
}

void TTopicDictionary::reserve(std::size_t count) {
    if (count <= topics_.size())
        return;
    try {
        topics_.reserve(count);
        list_.reserve(count);
        // The pool takes the number of further entries, the other two the total: with 100 topics
        // and a count of 250, they get 250 and the pool 150.
        pool_.reserve(count - topics_.size());
    } catch (const std::bad_alloc&) {
    }
}

void TTopicDictionary::reportMemoryShortage() {
    failed_ = true;
    errorBox("%s", loadText(5));
}

void TTopicDictionary::notifyCountChanged() {
    if (listener_)
        listener_->topicCountChanged();
}

// Because failed_ is cleared here and in at, a caller must read failed() before its next lookup.
PvAssociation* TTopicDictionary::find(std::string_view name) {
    failed_ = false;
    return topics_.find(name);
}

VTopic* TTopicDictionary::at(int index) {
    failed_ = false;
    if (index < 0 || index >= int(list_.size()))
        return nullptr;
    return list_[std::size_t(index)];
}

// The record's order words are the ones that count. Callers can change them through recordOf or
// setRecord without the key noticing, and isLessThan reads only the key's copy.
void TTopicDictionary::refreshOrder(VTopic& key) {
    if (key.info)
        key.order = key.info->record.order;
}

bool TTopicDictionary::addTopic(std::string_view name, std::string_view textStoreName) {
    return addTopicEntry(name, textStoreName) != nullptr;
}

PvAssociation* TTopicDictionary::addTopicEntry(std::string_view name,
                                               std::string_view textStoreName) {
    failed_ = false;
    PvAssociation* added = nullptr;
    try {
        // One hash of the name: the insert itself tells whether the name is taken. The
        // lookup's slot is fetched while the entry is made.
        const std::uint64_t hash = topics_.hashAndPrefetch(name);
        added = pool_.make(name, textStoreName);
        // The key asks its owner for the order mode when it is compared, and appendToList accepts
        // only keys with this owner.
        added->key.owner = this;
        // The table gives back the entry that holds the name. Another one than ours means that the
        // name is taken, so the unused entry returns to the pool.
        if (topics_.insert(added, hash) != added) {
            pool_.destroy(added);
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        // Null when making the entry ran out of memory, set when the insert did; only then is
        // there something to give back.
        if (added)
            pool_.destroy(added);
        reportMemoryShortage();
        return nullptr;
    }
    notifyCountChanged();
    return added;
}

bool TTopicDictionary::removeTopic(std::string_view name) {
    PvAssociation* entry = find(name);
    if (!entry)
        return false;
    // The flag spares topics outside the list the linear search.
    if (entry->key.inList) {
        auto it = std::find(list_.begin(), list_.end(), &entry->key);
        if (it != list_.end()) {
            int index = int(it - list_.begin());
            list_.erase(it);
            // The entries behind the gap have moved up by one: when B leaves A, B, C, D,
            // renumbering starts at 1 and gives C and D the positions 1 and 2.
            renumberPositions(index);
        }
    }
    // The table must let go of the entry before the pool destroys it, together with the key and
    // record inside it.
    topics_.erase(entry);
    pool_.destroy(entry);
    notifyCountChanged();
    return true;
}

bool TTopicDictionary::renameTopic(std::string_view oldName, std::string_view newName) {
    PvAssociation* entry = find(oldName);
    if (!entry)
        return true;
    PvAssociation* other = find(newName);
    // Finding the entry itself is no clash: names ignore case, so renaming "notes" to "Notes"
    // passes.
    if (other && other != entry)
        return false;
    // The new name is kept before anything changes, so that the old one stays when it
    // cannot be; re-inserting right after the erase never allocates.
    std::string_view kept;
    try {
        kept = pool_.keepName(newName);
    } catch (const std::bad_alloc&) {
        reportMemoryShortage();
        return false;
    }
    // The entry leaves the table while its key still has the old name and returns under the new
    // one, as lookups go by name. The key object itself does not move, so the pointer in list_
    // stays valid at the same index, even where the new name would sort elsewhere.
    topics_.erase(entry);
    entry->key.setStoredName(kept);
    topics_.insert(entry);
    if (listener_)
        listener_->folderModified();
    return true;
}

VTopic* TTopicDictionary::findKey(std::string_view name) {
    PvAssociation* entry = find(name);
    if (!entry)
        return nullptr;
    refreshOrder(entry->key);
    return &entry->key;
}

// The pointer leads into the entry, so it lasts until the topic is removed or the dictionary is
// cleared.
TFileSpec* TTopicDictionary::infoOf(std::string_view name) {
    PvAssociation* entry = find(name);
    return entry ? &entry->value : nullptr;
}

TTopicRecord* TTopicDictionary::recordOf(std::string_view name) {
    TFileSpec* info = infoOf(name);
    return info ? &info->record : nullptr;
}

const std::string* TTopicDictionary::textStoreName(std::string_view name) {
    TFileSpec* info = infoOf(name);
    return info ? &info->textStoreName() : nullptr;
}

bool TTopicDictionary::setTextStoreName(std::string_view name, std::string_view store) {
    TFileSpec* info = infoOf(name);
    if (!info)
        return false;
    info->setTextStoreName(store);
    return true;
}

bool TTopicDictionary::setTextLocation(std::string_view name, std::int32_t start,
                                       std::int32_t end) {
    TFileSpec* info = infoOf(name);
    if (!info)
        return false;
    info->textStart = start;
    info->textEnd = end;
    return true;
}

bool TTopicDictionary::getTextLocation(std::string_view name, std::int32_t& start,
                                       std::int32_t& end) {
    TFileSpec* info = infoOf(name);
    if (!info)
        return false;
    start = info->textStart;
    end = info->textEnd;
    return true;
}

bool TTopicDictionary::setRecord(std::string_view name, const std::uint8_t* bytes36) {
    TTopicRecord* record = recordOf(name);
    if (!record)
        return false;
    // The key's order words are not touched here; they follow at the next refreshOrder.
    record->readFrom(bytes36);
    return true;
}

namespace {
// These helpers serve the calls by name and by index alike. A null record stands for a topic that
// was not found and becomes false.
bool setFlags(TTopicRecord* record, bool wordWrap, bool autoIndent) {
    if (!record)
        return false;
    record->wordWrap = wordWrap ? 1 : 0;
    record->autoIndent = autoIndent ? 1 : 0;
    return true;
}
bool getFlags(const TTopicRecord* record, bool& wordWrap, bool& autoIndent) {
    if (!record)
        return false;
    wordWrap = record->wordWrap != 0;
    autoIndent = record->autoIndent != 0;
    return true;
}
bool addState(TTopicRecord* record, std::uint16_t bits) {
    if (!record)
        return false;
    record->stateFlags |= bits;
    return true;
}
bool removeState(TTopicRecord* record, std::uint16_t bits) {
    if (!record)
        return false;
    // The complement is computed as int and cut back to 16 bits: flags 0x0007 with bits 0x0002
    // keep 0x0005.
    record->stateFlags &= std::uint16_t(~bits);
    return true;
}
} // namespace

bool TTopicDictionary::setEditorFlags(std::string_view name, bool wordWrap, bool autoIndent) {
    return setFlags(recordOf(name), wordWrap, autoIndent);
}

bool TTopicDictionary::getEditorFlags(std::string_view name, bool& wordWrap, bool& autoIndent) {
    return getFlags(recordOf(name), wordWrap, autoIndent);
}

bool TTopicDictionary::setStateFlags(std::string_view name, std::uint16_t bits) {
    return addState(recordOf(name), bits);
}

bool TTopicDictionary::clearStateFlags(std::string_view name, std::uint16_t bits) {
    return removeState(recordOf(name), bits);
}

// A result of 0 can mean no flags or no such topic.
std::uint16_t TTopicDictionary::stateFlags(std::string_view name) {
    TTopicRecord* record = recordOf(name);
    return record ? record->stateFlags : 0;
}

VTopic* TTopicDictionary::keyAt(int index) {
    VTopic* key = at(index);
    if (key)
        refreshOrder(*key);
    return key;
}

TFileSpec* TTopicDictionary::infoAt(int index) {
    VTopic* key = at(index);
    return key ? key->info : nullptr;
}

TTopicRecord* TTopicDictionary::recordAt(int index) {
    TFileSpec* info = infoAt(index);
    return info ? &info->record : nullptr;
}

const std::string* TTopicDictionary::textStoreNameAt(int index) {
    TFileSpec* info = infoAt(index);
    return info ? &info->textStoreName() : nullptr;
}

bool TTopicDictionary::setTextStoreNameAt(int index, std::string_view store) {
    TFileSpec* info = infoAt(index);
    if (!info)
        return false;
    info->setTextStoreName(store);
    return true;
}

bool TTopicDictionary::setTextLocationAt(int index, std::int32_t start, std::int32_t end) {
    TFileSpec* info = infoAt(index);
    if (!info)
        return false;
    info->textStart = start;
    info->textEnd = end;
    return true;
}

bool TTopicDictionary::setEditorFlagsAt(int index, bool wordWrap, bool autoIndent) {
    return setFlags(recordAt(index), wordWrap, autoIndent);
}

bool TTopicDictionary::getEditorFlagsAt(int index, bool& wordWrap, bool& autoIndent) {
    return getFlags(recordAt(index), wordWrap, autoIndent);
}

bool TTopicDictionary::setStateFlagsAt(int index, std::uint16_t bits) {
    return addState(recordAt(index), bits);
}

bool TTopicDictionary::clearStateFlagsAt(int index, std::uint16_t bits) {
    return removeState(recordAt(index), bits);
}

std::uint16_t TTopicDictionary::stateFlagsAt(int index) {
    TTopicRecord* record = recordAt(index);
    return record ? record->stateFlags : 0;
}

void TTopicDictionary::resetDesktopState() {
    topics_.forEach([](PvAssociation* entry) {
        TTopicRecord& r = entry->value.record;
        // The flags decide about the window position, so they are tested before they are set to 0
        // below.
        if ((r.stateFlags & TTopicRecord::editorWasOpen) &&
            !(r.stateFlags & TTopicRecord::customPosition))
            r.clearWindowPosition();
        r.stateFlags = 0;
        r.desktopValue1 = -1;
        r.desktopValue2 = -1;
    });
}

std::vector<VTopic*> TTopicDictionary::listTopics(std::string_view filter, bool keepIndex) {
    failed_ = false;
    std::vector<VTopic*> result;
    try {
        result.reserve(filter.empty() ? topics_.size() : 16);
        const std::string lowerFilter = ansiLower(filter);
        std::string lowerName;
        topics_.forEach([&](PvAssociation* entry) {
            if (!filter.empty()) {
                lowerName = ansiLower(entry->key.name());
                if (lowerName.find(lowerFilter) == std::string::npos)
                    return;
            }
            // The sort below compares the key's copy of the order words, so it has to be current.
            refreshOrder(entry->key);
            result.push_back(&entry->key);
        });
    } catch (const std::bad_alloc&) {
        reportMemoryShortage();
        return {};
    }
    // This can stand outside the try, since stable_sort manages without its extra buffer when
    // memory is short.
    std::stable_sort(result.begin(), result.end(),
                     [](const VTopic* a, const VTopic* b) { return a->isLessThan(*b); });
    // Topics that the filter left out keep the index of an earlier listing.
    if (!keepIndex)
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i]->index = int(i);
    return result;
}

int TTopicDictionary::listIndexOf(std::string_view name) const {
    // Asks the table directly instead of calling find, so this const method leaves failed_ as it
    // was.
    const PvAssociation* entry = topics_.find(name);
    if (!entry || !entry->key.inList)
        return -1;
    auto pos = std::find(list_.begin(), list_.end(), &entry->key);
    return pos == list_.end() ? -1 : int(pos - list_.begin());
}

int TTopicDictionary::appendToList(std::string_view name) {
    PvAssociation* entry = find(name);
    return entry ? appendToList(*entry) : -1;
}

// Unlike insertIntoList, this writes no position: the order words stay as they are until something
// renumbers the list.
int TTopicDictionary::appendToList(PvAssociation& entry) {
    failed_ = false;
    if (entry.key.inList || entry.key.owner != this)
        return -1;
    try {
        list_.push_back(&entry.key);
    } catch (const std::bad_alloc&) {
        reportMemoryShortage();
        return -1;
    }
    // Set only after push_back succeeded, so that a shortage leaves the topic marked as outside
    // the list.
    entry.key.inList = true;
    return int(list_.size()) - 1;
}

int TTopicDictionary::insertIntoList(std::string_view name, int index) {
    PvAssociation* entry = find(name);
    if (!entry || entry->key.inList)
        return -1;
    // In a list of three, index 9 becomes 3 (the end) and -1 becomes 0; the clamped index is also
    // what the caller gets back.
    index = std::clamp(index, 0, int(list_.size()));
    try {
        list_.insert(list_.begin() + index, &entry->key);
    } catch (const std::bad_alloc&) {
        reportMemoryShortage();
        return -1;
    }
    entry->key.inList = true;
    renumberPositions(index);
    return index;
}

// The binary search needs a list that is already in order under the current mode. A key equal to
// others goes behind them. The order words are used as they stand, so in user order the caller
// should pass a refreshed key, as findKey gives it.
int TTopicDictionary::sortedListPosition(const VTopic& key) const {
    auto it = std::upper_bound(list_.begin(), list_.end(), &key,
                               [](const VTopic* a, const VTopic* b) { return a->isLessThan(*b); });
    return int(it - list_.begin());
}

bool TTopicDictionary::removeFromList(int index) {
    if (index < 0 || index >= int(list_.size()))
        return false;
    PvAssociation* entry = find(list_[std::size_t(index)]->name());
    if (entry)
        entry->key.inList = false;
    list_.erase(list_.begin() + index);
    renumberPositions(index);
    return true;
}

// Works in two stages: first every key is checked and all memory obtained, then flags and list are
// changed by steps that allocate nothing. A refusal or shortage therefore leaves the old list
// whole.
bool TTopicDictionary::setList(const std::vector<VTopic*>& keys) {
    std::vector<PvAssociation*> entries;
    try {
        entries.reserve(keys.size());
        std::unordered_set<const VTopic*> seen;
        seen.reserve(keys.size());
        for (VTopic* key : keys) {
            PvAssociation* entry = key ? find(key->name()) : nullptr;
            // Refuses a null key, a key object that only shares its name with a topic here, and a
            // key given twice.
            if (!entry || &entry->key != key || !seen.insert(key).second)
                return false;
            entries.push_back(entry);
        }
        std::vector<VTopic*> newList(keys);
        // Old flags are cleared before new ones are set, because a key may be in both lists. Going
        // from A, B to B, C clears A and B, then sets B and C; the other way round B would end up
        // unmarked.
        for (VTopic* key : list_)
            if (PvAssociation* entry = find(key->name()))
                entry->key.inList = false;
        for (PvAssociation* entry : entries)
            entry->key.inList = true;
        list_.swap(newList);
    } catch (const std::bad_alloc&) {
        reportMemoryShortage();
        return false;
    }
    renumberPositions(0);
    return true;
}

void TTopicDictionary::sortList() {
    // Records may have changed since the keys were last refreshed, and the comparison sees only
    // the keys.
    for (VTopic* key : list_)
        refreshOrder(*key);
    auto less = [](const VTopic* a, const VTopic* b) { return a->isLessThan(*b); };
    if (!std::is_sorted(list_.begin(), list_.end(), less))
        std::stable_sort(list_.begin(), list_.end(), less);
}

// Does nothing when the list is sorted by name, so the positions stored for the user's order
// survive changes made in that mode.
void TTopicDictionary::renumberPositions(int from) {
    if (!userOrder_)
        return;
    for (std::size_t i = std::size_t(std::max(from, 0)); i < list_.size(); ++i) {
        VTopic* key = list_[i];
        // Positions above 32767 are stored as negative numbers, but isLessThan reads them as
        // unsigned and still orders them correctly. Key and record are both written, or the next
        // refreshOrder would bring back the old position.
        key->order[0] = std::int16_t(i);
        if (key->info)
            key->info->record.order[0] = std::int16_t(i);
    }
}

// The result is a view into the caller's bytes and is empty when there are only blanks. Other
// bytes, such as the no-break space 0xA0, are kept.
std::string_view trimTopicName(std::string_view name) {
    auto isBlank = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
    while (!name.empty() && isBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && isBlank(name.back()))
        name.remove_suffix(1);
    return name;
}

std::string normalizeTopicName(std::string_view name) {
    // Trimming comes before the cut, so blanks at the ends use up none of the length: ten spaces
    // and 250 letters keep all their letters.
    name = trimTopicName(name);
    if (name.size() > maxTopicNameLength)
        name = name.substr(0, maxTopicNameLength);
    return std::string(name);
}

// After a refusal name still holds the trimmed text, so the caller must go by the result and not
// by whether name is empty.
TopicNameCheck checkTopicName(std::string_view given, std::string& name) {
    name = trimTopicName(given);
    if (name.empty())
        return TopicNameCheck::empty;
    // Escaped for display, as the name may hold the very control characters that are refused
    // below.
    const std::string shown = shortenForDisplay(topicNameForMessage(name));
    if (name.size() > maxTopicNameLength) {
        errorBox("Topic name '%s' is too long!\nA topic name can have at most %zu characters; "
                 "this one has %zu.",
                 shown.c_str(), maxTopicNameLength, name.size());
        return TopicNameCheck::refused;
    }
    // Without the cast, a signed char would make bytes from 0x80 up negative and refuse letters
    // such as 0xE9. Tabs and line breaks at the ends are already trimmed, so only inner ones are
    // found.
    auto isControl = [](char c) { return std::uint8_t(c) < 0x20 || c == 0x7F; };
    if (std::any_of(name.begin(), name.end(), isControl)) {
        errorBox("Topic name '%s' contains a control character!\nPlease give a name without "
                 "tabs, line breaks or other control characters.",
                 shown.c_str());
        return TopicNameCheck::refused;
    }
    return TopicNameCheck::accepted;
}

// The result is for display only: lookups expect the Windows-1252 name.
std::string topicNameForMessage(std::string_view name) {
    return escapeControlCharacters(ansiToUtf8(name));
}

} // namespace tarn
