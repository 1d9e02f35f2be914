/*
 * Tests TTopicDictionary, which finds topics by name without regard to case and also keeps an
 * ordered list of them. The two are separate: addTopic makes a topic findable, but it has a list
 * index only after appendToList, insertIntoList or setList. An entry joins a key, with the name
 * and a copy of the order words, to a value holding the record; the tests often write to the
 * record and then check what the key or a listing shows. The remaining tests cover the rules for
 * topic names and the registry that maps paths to windows.
 */
#include "folder/folder_registries.h"
#include "folder/topic_dictionary.h"
#include "tests/folder/message_log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>

namespace tarn {
namespace {

struct CountingListener : TTopicDictionaryListener {
    int counts = 0;
    int modifications = 0;
    void topicCountChanged() override { ++counts; }
    void folderModified() override { ++modifications; }
};

// Copies the names into strings so that a whole listing can be compared with a literal list in one
// check.
std::vector<std::string> namesOf(const std::vector<VTopic*>& keys) {
    std::vector<std::string> out;
    for (const VTopic* k : keys)
        out.emplace_back(k->name());
    return out;
}

TEST(TopicDictionary, NamesDifferingInCaseAreOneTopic) {
    TTopicDictionary topics;
    CountingListener listener;
    topics.setListener(&listener);
    EXPECT_TRUE(topics.addTopic("Budget"));
    EXPECT_FALSE(topics.addTopic("BUDGET"));
    EXPECT_EQ(topics.count(), 1u);
    // The refused second add must not notify the listener; the same goes for the failed removal
    // below, which leaves the count at 2.
    EXPECT_EQ(listener.counts, 1);
    ASSERT_NE(topics.findKey("budget"), nullptr);
    // The spelling given first is kept, whatever case the lookup uses.
    EXPECT_EQ(topics.findKey("budget")->name(), "Budget");
    EXPECT_EQ(topics.findKey("budget")->owner, &topics);
    EXPECT_TRUE(topics.removeTopic("BUDGET"));
    EXPECT_FALSE(topics.removeTopic("Budget"));
    EXPECT_EQ(listener.counts, 2);
    EXPECT_EQ(topics.count(), 0u);
}

TEST(TopicDictionary, AddedEntryIsReturnedAndAppendedWithoutLookup) {
    TTopicDictionary topics;
    PvAssociation* entry = topics.addTopicEntry("Budget", "/tmp/w/B");
    ASSERT_NE(entry, nullptr);
    // The returned entry is the stored one and not a copy: its key has the address that findKey
    // gives, and the key points to the value in the same entry.
    EXPECT_EQ(&entry->key, topics.findKey("BUDGET"));
    EXPECT_EQ(entry->key.info, &entry->value);
    EXPECT_EQ(entry->value.textStoreName(), "/tmp/w/B");
    EXPECT_EQ(topics.addTopicEntry("budget"), nullptr);
    // A duplicate name gives a null entry but is not counted as a failure, so a caller can tell
    // the two apart by failed().
    EXPECT_FALSE(topics.failed());
    EXPECT_EQ(topics.appendToList(*entry), 0);
    EXPECT_EQ(topics.appendToList(*entry), -1); // in the list already
    EXPECT_EQ(topics.listIndexOf("budget"), 0);
    TTopicDictionary other;
    PvAssociation* foreign = other.addTopicEntry("Budget");
    ASSERT_NE(foreign, nullptr);
    // An entry belongs to the dictionary that made it; one from elsewhere is refused and the list
    // keeps its single topic.
    EXPECT_EQ(topics.appendToList(*foreign), -1);
    EXPECT_EQ(topics.listCount(), 1);
}

// Case is ignored in every byte of a long name: ASCII letters at the edges of A-Z and
// a-z, and Windows-1252 letters among them.
TEST(TopicDictionary, LongNamesAreFoundInAnyCase) {
    struct Case {
        const char* stored;
        const char* looked;
    };
    // Upper and lower case in Windows-1252 are not a fixed distance apart: 0xC4 and 0xE4 differ by
    // 0x20, 0x8A and 0x9A by 0x10, 0x9F and 0xFF by 0x60. Some literals are split because a hex
    // escape takes in every hex digit after it, and "b" or "B" is one.
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
        {"azAZazAZ@[`{azAZ", "AZazAZaz@[`{AZaz"},
        {"Budget 2027 for the house", "BUDGET 2027 FOR THE HOUSE"},
        {"\xC4rger \xFC" "ber \xD6l und \xDC" "bel", "\xE4RGER \xDC" "BER \xF6L UND \xFC" "BEL"},
        {"\x8A\x8C\x8E\x9F and more text", "\x9A\x9C\x9E\xFF AND MORE TEXT"},
    };
    // All names go into one dictionary, so each lookup must also pick the right topic among the
    // others.
    TTopicDictionary topics;
    for (const Case& c : cases)
        ASSERT_TRUE(topics.addTopic(c.stored)) << c.stored;
    for (const Case& c : cases) {
        const VTopic* found = topics.findKey(c.looked);
        ASSERT_NE(found, nullptr) << c.looked;
        EXPECT_EQ(found->name(), c.stored);
    }
    // Brackets and accents are not letters of A-Z: "@[`{" is not "`{@[".
    EXPECT_EQ(topics.findKey("azAZazAZ`{@[azAZ"), nullptr);
}

// Enough topics for the lookup table to grow several times, with removals and renames
// in between (removal moves later entries back): every name stays findable.
TEST(TopicDictionary, ManyTopicsStayFindableThroughGrowthRemovalAndRenaming) {
    TTopicDictionary topics;
    // The map is a plain model of what the dictionary should hold; every change below is made to
    // both and compared at the end.
    std::map<std::string, std::string> expected; // lower-case name -> stored name
    auto lower = [](std::string s) {
        // The cast matters because std::tolower is undefined for negative values other than EOF,
        // and char may be signed.
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // The store name is built from the topic's own name, so a value that ends up with the wrong
    // key can be noticed later.
    for (int i = 0; i < 3000; ++i) {
        std::string name = (i % 2 ? "Topic " : "TOPIC ") + std::to_string(i);
        ASSERT_TRUE(topics.addTopic(name, "~" + lower(name)));
        expected[lower(name)] = name;
    }
    for (int i = 0; i < 3000; i += 3) {
        std::string name = "topic " + std::to_string(i);
        ASSERT_TRUE(topics.removeTopic(name)) << name;
        expected.erase(name);
    }
    // Some of these topics, such as 6 and 21, were removed above. Renaming a missing topic returns
    // true and does nothing, so the model changes only if erase found the old name.
    for (int i = 1; i < 3000; i += 5) {
        std::string oldName = "topic " + std::to_string(i);
        std::string newName = "Renamed " + std::to_string(i);
        ASSERT_TRUE(topics.renameTopic(oldName, newName));
        if (expected.erase(oldName))
            expected[lower(newName)] = newName;
    }
    for (int i = 0; i < 3000; i += 6) {
        std::string name = "Topic " + std::to_string(i) + " again";
        ASSERT_TRUE(topics.addTopic(name, "~" + lower(name)));
        expected[lower(name)] = name;
    }
    // That is 2500 topics: 3000 added, 1000 removed and 500 added again under new names, with the
    // renames changing nothing in the count.
    ASSERT_EQ(topics.count(), expected.size());
    EXPECT_EQ(topics.listTopics().size(), expected.size());
    for (const auto& [key, name] : expected) {
        const VTopic* found = topics.findKey(key);
        ASSERT_NE(found, nullptr) << key;
        EXPECT_EQ(found->name(), name);
        // New entries take the places of removed ones: each keeps its own value.
        if (!key.starts_with("renamed")) {
            // Renamed topics are left out because their store name was built from the old name.
            EXPECT_EQ(found->info->textStoreName(), "~" + key);
        }
    }
    // The "again" topics share the first part of these names, so this also shows that a lookup
    // needs the whole name.
    for (int i = 0; i < 3000; i += 3)
        EXPECT_EQ(topics.findKey("Topic " + std::to_string(i)), nullptr) << i;
    // Both the renamed numbers and those removed earlier must be gone under the old name.
    for (int i = 1; i < 3000; i += 5)
        EXPECT_EQ(topics.findKey("topic " + std::to_string(i)), nullptr) << i;
    // Emptied, the dictionary takes the same names again.
    topics.clear();
    EXPECT_EQ(topics.count(), 0u);
    // Adding fails on a duplicate, so any name left over from before clear() would stop the test
    // here.
    for (const auto& [key, name] : expected)
        ASSERT_TRUE(topics.addTopic(name)) << name;
    EXPECT_EQ(topics.count(), expected.size());
    EXPECT_NE(topics.findKey(expected.begin()->first), nullptr);
}

TEST(TopicDictionary, NewTopicsGetTheDefaultRecord) {
    TTopicDictionary topics;
    ASSERT_TRUE(topics.addTopic("Notes", "/tmp/w/N0000000"));
    const TFileSpec* info = topics.infoOf("notes");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->textStoreName(), "/tmp/w/N0000000");
    EXPECT_FALSE(info->textInFolderFile());
    EXPECT_EQ(info->record, TTopicRecord());
    EXPECT_FALSE(info->record.windowPositionSet());
    // The record is 18 words of two bytes each, low byte first. 0xFFFF is -1 when read as a signed
    // word.
    const std::uint16_t expected[18] = {0, 1, 0x8000, 0, 0x8000, 0, 0, 0,      0xFFFF,
                                        0, 0, 0,      0, 0,      0, 0, 0xFFFF, 0xFFFF};
    std::uint8_t bytes[36];
    info->record.writeTo(bytes);
    for (int w = 0; w < 18; ++w)
        EXPECT_EQ(bytes[2 * w] | (bytes[2 * w + 1] << 8), expected[w]) << "word " << w;
    // Only the store name changes here, from a path to "~1", and that alone turns textInFolderFile
    // from false to true.
    EXPECT_TRUE(topics.setTextStoreName("Notes", "~1"));
    EXPECT_TRUE(topics.infoOf("Notes")->textInFolderFile());
}

// The result is what renameTopic returns, and true does not prove that a name changed: a missing
// topic gives true as well.
struct RenameCase {
    const char* from;
    const char* to;
    bool result;
    const char* nameAfter; // the name "from" is found under afterwards, "" = gone
};

TEST(TopicDictionary, RenameRules) {
    const RenameCase cases[] = {
        {"Alpha", "Gamma", true, "Gamma"},
        {"Alpha", "ALPHA", true, "ALPHA"}, // a change of case only
        {"Alpha", "beta", false, "Alpha"}, // taken by another topic
        {"Missing", "Delta", true, ""},    // not found: nothing to do
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // Each case starts from a new dictionary, so a rename in one cannot affect the next.
        TTopicDictionary topics;
        CountingListener listener;
        topics.setListener(&listener);
        topics.addTopic("Alpha");
        topics.addTopic("Beta");
        topics.appendToList("Alpha");
        EXPECT_EQ(topics.renameTopic(c.from, c.to), c.result);
        if (*c.nameAfter) {
            ASSERT_NE(topics.findKey(c.nameAfter), nullptr);
            // The lookup ignores case and would find "Alpha" as "ALPHA" too, so only the stored
            // spelling shows whether the change of case took place.
            EXPECT_EQ(topics.findKey(c.nameAfter)->name(), c.nameAfter);
        } else {
            // For a missing topic the new name must not appear either: renaming never creates a
            // topic.
            EXPECT_EQ(topics.findKey(c.to), nullptr);
        }
        EXPECT_EQ(topics.count(), 2u);
    }
    // A renamed topic keeps its list place and is found under the new name only.
    TTopicDictionary topics;
    topics.addTopic("Alpha");
    topics.appendToList("Alpha");
    ASSERT_TRUE(topics.renameTopic("Alpha", "Omega"));
    EXPECT_EQ(topics.findKey("Alpha"), nullptr);
    EXPECT_EQ(topics.keyAt(0)->name(), "Omega");
    EXPECT_EQ(topics.listIndexOf("omega"), 0);
}

TEST(TopicDictionary, SortedListingFollowsTheCollation) {
    TTopicDictionary topics;
    topics.setUserOrder(false);
    for (const char* n : {"fig",
                          "\xE9"
                          "clair",
                          "Banana", "eclair", "apple"})
        topics.addTopic(n);
    // The accented name comes right after its plain twin. Sorted by byte value it would come last,
    // since 0xE9 is greater than any ASCII letter.
    EXPECT_EQ(namesOf(topics.listTopics()), (std::vector<std::string>{"apple", "Banana", "eclair",
                                                                      "\xE9"
                                                                      "clair",
                                                                      "fig"}));
    // The filter matches inside a name and ignores case, and the indexes then count within the
    // filtered listing, from 0.
    std::vector<VTopic*> some = topics.listTopics("CLAIR");
    EXPECT_EQ(namesOf(some), (std::vector<std::string>{"eclair", "\xE9"
                                                                 "clair"}));
    EXPECT_EQ(some[0]->index, 0);
    EXPECT_EQ(some[1]->index, 1);
    // keepIndex leaves the indexes of the full listing.
    topics.listTopics();
    // "fig" is fifth in the full listing, so it keeps index 4 although it is the only match here.
    std::vector<VTopic*> kept = topics.listTopics("fig", true);
    EXPECT_EQ(kept[0]->index, 4);
}

TEST(TopicDictionary, UserOrderSortsByPositionAndTiesByName) {
    TTopicDictionary topics;
    topics.setUserOrder(true);
    const struct {
        const char* name;
        std::int16_t position;
    } entries[] = {{"Zulu", 0}, {"bravo", 2}, {"Alpha", 2}, {"Charlie", 1}, {"Last", -1}};
    for (const auto& e : entries) {
        topics.addTopic(e.name);
        // The position is written to the record alone, so the listing has to take it from there
        // and not from an older copy in the key.
        topics.recordOf(e.name)->order[0] = e.position;
    }
    // -1 is 65535 as an unsigned word: after every real position.
    EXPECT_EQ(namesOf(topics.listTopics()),
              (std::vector<std::string>{"Zulu", "Charlie", "Alpha", "bravo", "Last"}));
    // A later order word decides before the name.
    topics.recordOf("bravo")->order[3] = 3;
    topics.recordOf("Alpha")->order[3] = 7;
    // The first order words are still equal at 2, and words 1 and 2 were not touched, so word 3
    // decides: 3 comes before 7, although "Alpha" sorts first by name.
    EXPECT_EQ(namesOf(topics.listTopics())[2], "bravo");
    // A free-standing key compares by name only.
    VTopic a("b"), b("a");
    a.order[0] = 0;
    b.order[0] = 9;
    // By position the key named "b" would come first, with 0 against 9; the names give the
    // opposite result.
    EXPECT_TRUE(b.isLessThan(a));
}

TEST(TopicDictionary, ListInsertionRenumbersPositionsInUserOrder) {
    TTopicDictionary topics;
    for (const char* n : {"A", "B", "C", "D"}) {
        topics.addTopic(n);
        topics.appendToList(n);
    }
    // Gives A to D the positions 0 to 3, the starting point for the shifts checked below.
    topics.renumberPositions();
    topics.addTopic("New");
    // B, C and D move from positions 1, 2 and 3 to 2, 3 and 4 to make room.
    EXPECT_EQ(topics.insertIntoList("New", 1), 1);
    EXPECT_EQ(topics.insertIntoList("New", 2), -1); // in the list already
    std::vector<std::string> order;
    for (int i = 0; i < topics.listCount(); ++i) {
        order.emplace_back(topics.keyAt(i)->name());
        // The position is kept in the record and in the key, and the two must agree with the list
        // index after an insertion.
        EXPECT_EQ(topics.recordAt(i)->order[0], i);
        EXPECT_EQ(topics.keyAt(i)->order[0], i);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "New", "B", "C", "D"}));
    // Removing a topic takes it out of the list too and closes the gap, so D goes from position 4
    // to 3.
    EXPECT_TRUE(topics.removeTopic("A"));
    EXPECT_EQ(topics.keyAt(0)->name(), "New");
    EXPECT_EQ(topics.recordAt(3)->order[0], 3);
    // This takes the topic out of the list only; unlike after removeTopic, it can still be found
    // by name.
    EXPECT_TRUE(topics.removeFromList(0));
    EXPECT_EQ(topics.listIndexOf("New"), -1);
    EXPECT_NE(topics.findKey("New"), nullptr);
    // Three topics are left in the list, so index 3 is just past the end. Indexes out of range,
    // negative ones included, give null.
    EXPECT_EQ(topics.keyAt(3), nullptr);
    EXPECT_EQ(topics.infoAt(-1), nullptr);

    // setList takes only this dictionary's keys, each once.
    std::vector<VTopic*> keys = topics.listTopics();
    // It has the name of a real topic, which shows that setList goes by the key itself and not by
    // its name.
    VTopic foreign("B");
    EXPECT_FALSE(topics.setList({keys[0], keys[0]}));
    EXPECT_FALSE(topics.setList({&foreign}));
    std::reverse(keys.begin(), keys.end());
    ASSERT_TRUE(topics.setList(keys));
    EXPECT_EQ(topics.listCount(), int(keys.size()));
    // The reversed order is numbered from 0 again, so the topic that was last now holds the first
    // position.
    EXPECT_EQ(topics.recordAt(0)->order[0], 0);

    // In sorted mode positions are left alone; the sorted place is found by name.
    TTopicDictionary sorted;
    sorted.setUserOrder(false);
    for (const char* n : {"apple", "fig"}) {
        sorted.addTopic(n);
        sorted.appendToList(n);
    }
    sorted.addTopic("Banana");
    // Finds the place without inserting: "Banana" belongs between "apple" and "fig", which is
    // index 1.
    int at = sorted.sortedListPosition(*sorted.findKey("Banana"));
    EXPECT_EQ(at, 1);
    sorted.insertIntoList("Banana", at);
    // In user order the insertion would have written 1 here; -1 is the value of a topic that was
    // never given a position.
    EXPECT_EQ(sorted.recordAt(1)->order[0], -1);
}

TEST(TopicDictionary, FindKeyRefreshesTheOrderWordsFromTheRecord) {
    TTopicDictionary topics;
    topics.addTopic("T");
    topics.appendToList("T");
    // Only the record is written. The key's own copy can match afterwards only if findKey, and
    // keyAt further down, bring it up to date.
    topics.recordOf("T")->order = {4, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(topics.findKey("T")->order, (std::array<std::int16_t, 7>{4, 1, 2, 3, 4, 5, 6}));
    topics.recordAt(0)->order[0] = 9;
    EXPECT_EQ(topics.keyAt(0)->order[0], 9);
}

TEST(TopicDictionary, RecordAccessorsByNameAndIndex) {
    TTopicDictionary topics;
    topics.addTopic("T");
    topics.appendToList("T");
    EXPECT_TRUE(topics.setEditorFlags("t", true, false));
    // Both start as the opposite of the expected values, so a getter that returns true without
    // writing them is noticed.
    bool wrap = false, indent = true;
    EXPECT_TRUE(topics.getEditorFlags("T", wrap, indent));
    EXPECT_TRUE(wrap);
    EXPECT_FALSE(indent);
    EXPECT_TRUE(topics.setEditorFlagsAt(0, false, true));
    EXPECT_TRUE(topics.getEditorFlagsAt(0, wrap, indent));
    EXPECT_FALSE(wrap);
    EXPECT_TRUE(indent);
    // The list holds one topic, so index 1 is already out of range.
    EXPECT_FALSE(topics.getEditorFlagsAt(1, wrap, indent));
    EXPECT_TRUE(topics.setStateFlags("T", 1 | 16));
    EXPECT_TRUE(topics.clearStateFlagsAt(0, 16));
    // The flags were 17 (1 and 16); clearing 16 leaves 1.
    EXPECT_EQ(topics.stateFlags("T"), 1);
    EXPECT_TRUE(topics.setTextLocation("T", 900, 950));
    std::int32_t s = 0, e = 0;
    EXPECT_TRUE(topics.getTextLocation("T", s, e));
    EXPECT_EQ(s, 900);
    EXPECT_EQ(e, 950);
    std::uint8_t raw[36];
    for (int i = 0; i < 36; ++i)
        raw[i] = std::uint8_t(i);
    EXPECT_TRUE(topics.setRecord("T", raw));
    // Word 1 is made of bytes 2 and 3, low byte first, which hold 2 and 3.
    EXPECT_EQ(topics.recordOf("T")->word(1), 0x0302);
    EXPECT_FALSE(topics.setRecord("missing", raw));
    // A missing topic reads as 0, the same as a topic with no flags set, so this result does not
    // tell whether the topic exists.
    EXPECT_EQ(topics.stateFlags("missing"), 0);
    std::ostringstream printed;
    PvAssociation("Key", "Value").printOn(printed);
    EXPECT_EQ(printed.str(), "PvAssociation { Key, Value }\n");
}

TEST(TopicDictionary, ResetDesktopState) {
    struct Case {
        std::uint16_t flags;
        bool keepsPosition;
    };
    // The position is lost only when flag 1 is set without flag 2; the other flags make no
    // difference. The flags themselves are cleared in all cases.
    const Case cases[] = {{0, true}, {1, false}, {1 | 2, true}, {2, true}, {1 | 4 | 8 | 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TTopicDictionary topics;
        topics.addTopic("T");
        // A reference into the dictionary, so the checks after the reset see the stored record
        // itself.
        TTopicRecord& r = *topics.recordOf("T");
        r.windowX = 10;
        r.windowY = 20;
        r.windowWidth = 300;
        r.windowHeight = 200;
        r.stateFlags = c.flags;
        r.desktopValue1 = 5;
        r.desktopValue2 = 6;
        topics.resetDesktopState();
        EXPECT_EQ(r.windowPositionSet(), c.keepsPosition);
        EXPECT_EQ(r.stateFlags, 0);
        EXPECT_EQ(r.desktopValue1, -1);
        EXPECT_EQ(r.desktopValue2, -1);
    }
}

TEST(TopicNames, Normalisation) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {" \t\r\nName\n\t ", "Name"},
        {"In  side", "In  side"},
        {" \t ", ""},
        {std::string(300, 'x'), std::string(255, 'x')},
        {"  " + std::string(256, 'y') + "  ", std::string(255, 'y')},
    };
    // Trimming comes before cutting. In the last case, cutting the 260 characters first would
    // leave two spaces and 253 letters, and so a name of 253 instead of 255.
    for (const auto& c : cases)
        EXPECT_EQ(normalizeTopicName(c.in), c.out);
}

// Names given for new or renamed topics: trimmed, then refused (with a message saying
// why) when too long or holding a control character, never cut.
TEST(TopicNames, CheckOfGivenNames) {
    // Bytes above 0x7F, such as 0xE9 and 0x80, are accepted; 0x7F itself counts as a control
    // character. The name with a zero byte is built with its length, because otherwise it would
    // end at "nul" and be accepted.
    const struct {
        std::string given;
        TopicNameCheck check;
        std::string name;
        std::string message; // part of the error box, empty for none
    } cases[] = {
        {" \tName\r\n", TopicNameCheck::accepted, "Name", ""},
        {"caf\xe9 \x80 ~~JUMP", TopicNameCheck::accepted, "caf\xe9 \x80 ~~JUMP", ""},
        {" \t\n ", TopicNameCheck::empty, "", ""},
        {std::string(255, 'x') + "  ", TopicNameCheck::accepted, std::string(255, 'x'), ""},
        {std::string(256, 'x'), TopicNameCheck::refused, std::string(256, 'x'),
         "at most 255 characters; this one has 256"},
        {"in\tside", TopicNameCheck::refused, "in\tside",
         "Topic name 'in\\tside' contains a control character!"},
        {"two\nlines", TopicNameCheck::refused, "two\nlines", "'two\\nlines'"},
        {"esc\x1b[0m", TopicNameCheck::refused, "esc\x1b[0m", "'esc\\x1B[0m'"},
        {"del\x7f", TopicNameCheck::refused, "del\x7f", "'del\\x7F'"},
        {std::string("nul\0x", 5), TopicNameCheck::refused, std::string("nul\0x", 5), "\\x00"},
    };
    for (const auto& c : cases) {
        // The log takes over as dialog service for one case and puts the previous one back when it
        // goes out of scope, so each case counts only its own boxes.
        test::MessageLog log;
        std::string name;
        EXPECT_EQ(checkTopicName(c.given, name), c.check) << c.name;
        // The trimmed name is handed back even when it is refused, at its full length.
        EXPECT_EQ(name, c.name);
        if (c.message.empty()) {
            EXPECT_TRUE(log.requests().empty()) << c.name;
        } else {
            ASSERT_EQ(log.requests().size(), 1u) << c.name;
            // Control characters appear in the box in escaped form, a tab as \t and 0x1B as \x1B,
            // so that they can be seen.
            EXPECT_NE(log.body(0).find(c.message), std::string::npos) << log.body(0);
        }
    }
}

TEST(WindowRegistries, MapNamesToWindows) {
    TWindowRegistry& folders = openFolders();
    // The registry is shared by the whole program, so entries left by other code must go before
    // anything is counted.
    folders.clear();
    int a = 0, b = 0;
    EXPECT_TRUE(folders.add("/data/A.TRN", &a));
    EXPECT_FALSE(folders.add("/data/A.TRN", &b));
    // A refused add leaves the first window in place.
    EXPECT_EQ(folders.find("/data/A.TRN"), &a);
    EXPECT_EQ(folders.find("/data/a.trn"), nullptr); // paths are case-sensitive here
    EXPECT_TRUE(folders.add("/data/B.TRN", &b));
    // A rename to a path in use is refused rather than replacing that entry, and the old path
    // stays valid.
    EXPECT_FALSE(folders.rename("/data/A.TRN", "/data/B.TRN"));
    EXPECT_EQ(folders.find("/data/A.TRN"), &a);
    EXPECT_TRUE(folders.rename("/data/A.TRN", "/data/C.TRN"));
    EXPECT_EQ(folders.find("/data/C.TRN"), &a);
    // Removes by window instead of by path and returns how many entries went.
    EXPECT_EQ(folders.removeWindow(&b), 1u);
    EXPECT_TRUE(folders.remove("/data/C.TRN"));
    EXPECT_FALSE(folders.remove("/data/C.TRN"));
    EXPECT_EQ(folders.count(), 0u);
    EXPECT_NE(&openFolders(), &openTopicEditors());
}

} // namespace
} // namespace tarn
