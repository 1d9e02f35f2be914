/*
 * Checks with GoogleTest how a list of topic entries keeps its shown order in step with the
 * numbers stored in the keys and in their records. ListedTopics builds a dictionary and a list
 * over it; a name has to be in the dictionary before the list accepts it. The tests then move
 * blocks, add, delete, search and toggle between user and sorted order, and compare the names read
 * back in sequence. After changes in user order they mostly also call positionsKept, since a right
 * order on screen could still hide stale numbers. The last tests cover type-ahead and the
 * character test for letters and digits.
 */
#include "folderwin/logic/topic_list_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace {

// A dictionary whose topic list holds the names in this order, in user order with
// positions numbered, as a loaded folder has it.
struct ListedTopics {
    TTopicDictionary topics;
    // Built from topics, so it must stay declared after it: members are initialised in the order
    // of declaration.
    TTopicListEntries entries{topics};

    explicit ListedTopics(const std::vector<std::string>& names, bool userOrder = true) {
        topics.setUserOrder(userOrder);
        for (const std::string& name : names) {
            topics.addTopic(name);
            entries.addTopic(name, false, -1); // not interactive: appended
        }
        topics.renumberPositions();
        // Switched on only after the names are in. In interactive mode the same call, with false
        // and -1, puts a name before the last item, so A, B, C would end up as B, C, A.
        entries.setInteractive(true);
    }

    // Joins the names without a separator, so single letters give the clearest comparison: "ACD"
    // is three items.
    std::string order() const {
        std::string out;
        for (const VTopic* key : entries.entries())
            out += key->name();
        return out;
    }

    // Every key's order number and its record's word 8 equal its position.
    bool positionsKept() const {
        for (int i = 0; i < entries.count(); ++i) {
            const VTopic* key = entries.at(i);
            // The number is held twice, in the key and in the record, and a change must reach
            // both. An empty list passes.
            if (key->order[0] != i || key->info->record.order[0] != i)
                return false;
        }
        return true;
    }
};

struct MoveCase {
    // Becomes part of the test's name, so it must be unique in its suite and hold only letters,
    // digits and underscores.
    const char* label;
    std::vector<int> selected;
    MoveKind kind;
    // Not looked at when blockStart is -1, which is why those cases leave it empty.
    const char* expected; // the order afterwards; the input is ABCDEF
    int blockStart;       // -1: nothing moves
};

class MoveSelectionCases : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveSelectionCases, BlockMovesAndPositionsFollow) {
    const MoveCase& c = GetParam();
    ListedTopics list({"A", "B", "C", "D", "E", "F"});
    // The kind of move is first turned into a target index, and only then is the block moved
    // there. A target of -1 means there is nowhere to go, and the test ends without calling
    // moveSelectionTo.
    const int target = moveSelectionTarget(c.kind, c.selected, list.entries.count());
    if (c.blockStart < 0) {
        EXPECT_EQ(target, -1);
        return;
    }
    const BlockMove move = list.entries.moveSelectionTo(c.selected, target);
    EXPECT_EQ(list.order(), c.expected);
    EXPECT_EQ(move.blockStart, c.blockStart);
    EXPECT_TRUE(list.positionsKept());
}

// A scattered selection is closed up into one block. Moving {0, 2} down takes out A and C, leaving
// BDEF, and puts them after D, the item below the last selected: BDACEF, with the block starting
// at 2.
INSTANTIATE_TEST_SUITE_P(
    TopicList, MoveSelectionCases,
    ::testing::Values(MoveCase{"UpAtTopDoesNothing", {0, 3}, MoveKind::up, "", -1},
                      MoveCase{"DownAtBottomDoesNothing", {2, 5}, MoveKind::down, "", -1},
                      MoveCase{"TopAtTopDoesNothing", {0, 1}, MoveKind::toTop, "", -1},
                      MoveCase{"BottomAtBottomDoesNothing", {5}, MoveKind::toBottom, "", -1},
                      MoveCase{"UpGathersTheBlockAboveTheFirst", {2, 5}, MoveKind::up, "ACFBDE", 1},
                      MoveCase{
                          "DownGathersTheBlockBelowTheLast", {0, 2}, MoveKind::down, "BDACEF", 2},
                      MoveCase{"ToTop", {3, 4}, MoveKind::toTop, "DEABCF", 0},
                      MoveCase{"ToBottom", {1, 3}, MoveKind::toBottom, "ACEFBD", 4},
                      MoveCase{"SingleUp", {3}, MoveKind::up, "ABDCEF", 2}),
    [](const auto& info) { return std::string(info.param.label); });

struct TargetCase {
    const char* label;
    std::vector<int> selected;
    int target;
    const char* expected;
    int blockStart;
};

class MoveSelectionToCases : public ::testing::TestWithParam<TargetCase> {};

TEST_P(MoveSelectionToCases, BlockLandsAsPlaced) {
    const TargetCase& c = GetParam();
    ListedTopics list({"A", "B", "C", "D", "E", "F", "G"});
    const BlockMove move = list.entries.moveSelectionTo(c.selected, c.target);
    EXPECT_EQ(list.order(), c.expected);
    EXPECT_EQ(move.blockStart, c.blockStart);
    EXPECT_TRUE(list.positionsKept());
}

// For {1, 5} onto 3 the span is BCDEF: C and D stay in front, then come B and F, then E, giving
// ACDBFEG with the block at 1 + 2 = 3. For {0, 2} onto 4 the block of two ends at 4 and so starts
// at 3.
INSTANTIATE_TEST_SUITE_P(TopicList, MoveSelectionToCases,
                         ::testing::Values(
                             // Before the selection: the block starts at the target.
                             TargetCase{"BeforeTheSelection", {3, 5}, 1, "ADFBCEG", 1},
                             // After it: the block ends at the target.
                             TargetCase{"AfterTheSelection", {0, 2}, 4, "BDEACFG", 3},
                             // Inside its span: unselected items up to the target, the block, the
                             // rest of the span; outside the span nothing moves.
                             TargetCase{"InsideTheSpan", {1, 5}, 3, "ACDBFEG", 3},
                             TargetCase{"OntoTheFirstSelected", {1, 4}, 1, "ABECDFG", 1},
                             TargetCase{"OntoTheLastSelected", {1, 4}, 4, "ACDBEFG", 3}),
                         [](const auto& info) { return std::string(info.param.label); });

// With three items the valid indexes are 0 to 2. One bad index refuses the whole move, even though
// index 1 beside it is valid, and the order stays untouched.
TEST(TopicListEntries, MoveRefusesIndexesOutsideTheList) {
    ListedTopics list({"A", "B", "C"});
    EXPECT_TRUE(list.entries.moveSelectionTo({}, 1).empty());
    EXPECT_TRUE(list.entries.moveSelectionTo({1, 3}, 0).empty());
    EXPECT_TRUE(list.entries.moveSelectionTo({1}, 3).empty());
    EXPECT_EQ(list.order(), "ABC");
}

TEST(TopicListEntries, AddTopicInUserOrderGoesToTheAnchor) {
    struct Case {
        // With -1 nothing is selected and the last item serves as anchor: after it gives index 3,
        // before it index 2.
        int firstSelected;
        bool afterSelection;
        const char* expected;
        int index;
    };
    for (const Case& c :
         {Case{1, true, "ABNC", 2}, Case{1, false, "ANBC", 1}, Case{-1, true, "ABCN", 3},
          Case{-1, false, "ABNC", 2}, Case{0, false, "NABC", 0}}) {
        ListedTopics list({"A", "B", "C"});
        list.topics.addTopic("N");
        EXPECT_EQ(list.entries.addTopic("N", c.afterSelection, c.firstSelected), c.index);
        // The cases share one test, so the two inputs are printed to tell which one failed.
        EXPECT_EQ(list.order(), c.expected) << c.firstSelected << c.afterSelection;
        EXPECT_TRUE(list.positionsKept());
    }
}

TEST(TopicListEntries, AddTopicIntoAnEmptyListGetsPositionZero) {
    ListedTopics list({});
    list.topics.addTopic("Only");
    EXPECT_EQ(list.entries.addTopic("Only", true, -1), 0);
    EXPECT_EQ(list.topics.recordOf("Only")->order[0], 0);
}

// Sorting ignores case: by byte value, Banana would come before apple. The anchor has no say here,
// as after item 1 would have meant index 2, not 1.
TEST(TopicListEntries, AddTopicInSortedOrderGoesToItsPlace) {
    ListedTopics list({"apple", "Cherry"}, false);
    list.topics.addTopic("Banana");
    EXPECT_EQ(list.entries.addTopic("Banana", true, 1), 1);
    EXPECT_EQ(list.order(), "appleBananaCherry");
}

TEST(TopicListEntries, AddTopicRefusesUnknownAndListedNames) {
    ListedTopics list({"A"});
    EXPECT_EQ(list.entries.addTopic("Missing", true, -1), -1);
    EXPECT_EQ(list.entries.addTopic("a", true, -1), -1); // listed already
    EXPECT_EQ(list.entries.count(), 1);
}

// The return value is the number of items left, or -1 for an index outside the list. Once B is
// gone, C and D drop from 2 and 3 to 1 and 2, so index 3 no longer exists.
TEST(TopicListEntries, DeleteItemRenumbersTheRest) {
    ListedTopics list({"A", "B", "C", "D"});
    EXPECT_EQ(list.entries.deleteItem(1), 3);
    EXPECT_EQ(list.order(), "ACD");
    EXPECT_TRUE(list.positionsKept());
    EXPECT_NE(list.topics.findKey("B"), nullptr); // the topic stays in the dictionary
    EXPECT_EQ(list.entries.deleteItem(3), -1);
}

// The second argument is the index where the search starts, and a negative one starts at the top.
// The search does not wrap round: from 2, "plan" at 1 is not found, and "Planning" is no exact
// match.
TEST(TopicListEntries, FindsByNameIgnoringCase) {
    ListedTopics list({"Budget", "plan", "Planning", "budget notes"});
    EXPECT_EQ(list.entries.findExact("PLAN"), 1);
    EXPECT_EQ(list.entries.findExact("plan", 2), -1);
    EXPECT_EQ(list.entries.findExact("budget", -1), 0);
    EXPECT_EQ(list.entries.findPrefix("PLA"), 1);
    EXPECT_EQ(list.entries.findPrefix("pla", 2), 2);
    EXPECT_EQ(list.entries.findPrefix("budget "), 3);
    EXPECT_EQ(list.entries.findPrefix(""), 0);
    EXPECT_EQ(list.entries.findPrefix("x"), -1);
}

// Keys are compared by address, so another key with the same name is not found. Both ends of the
// range are included: C at 2 is found with an end of 2 but not of 1.
TEST(TopicListEntries, FindEntryLooksForTheVeryKeyInTheRange) {
    ListedTopics list({"A", "B", "C", "D"});
    const VTopic* c = list.topics.findKey("C");
    EXPECT_EQ(list.entries.findEntry(c), 2);
    EXPECT_EQ(list.entries.findEntry(c, 3), -1);
    EXPECT_EQ(list.entries.findEntry(c, 0, 1), -1);
    EXPECT_EQ(list.entries.findEntry(c, -1, 2), 2);
    VTopic lookalike("C");
    EXPECT_EQ(list.entries.findEntry(&lookalike), -1);
}

// toggleOrder returns true in both directions, so the mode has to be read from userOrder.
// Positions are checked only once the user order is back.
TEST(TopicListEntries, ToggleOrderSortsAndBringsTheUserOrderBack) {
    ListedTopics list({"cherry", "Banana", "apple"});
    EXPECT_TRUE(list.entries.toggleOrder());
    EXPECT_FALSE(list.entries.userOrder());
    EXPECT_EQ(list.order(), "appleBananacherry");
    EXPECT_TRUE(list.entries.toggleOrder());
    EXPECT_TRUE(list.entries.userOrder());
    EXPECT_EQ(list.order(), "cherryBananaapple");
    EXPECT_TRUE(list.positionsKept());
}

// Sorted, the list reads a, b, c0; back in user order it is b, a, c0, and the new topic must have
// been given number 2.
TEST(TopicListEntries, TopicAddedWhileSortedComesLastInUserOrder) {
    ListedTopics list({"b", "a"});
    list.entries.toggleOrder();
    list.topics.addTopic("c0");
    list.entries.addTopic("c0", true, -1);
    list.entries.toggleOrder();
    EXPECT_EQ(list.order(), "bac0");
    EXPECT_TRUE(list.positionsKept());
}

TEST(TopicListEntries, TypeAheadFindsTheFirstItemForEachKeyAlone) {
    ListedTopics list({"alpha", "Beta", "bravo", "\xC9mile", "2nd", "-dash"});
    EXPECT_EQ(typeAheadItem(list.entries, 'b'), 1);
    // Pressing the key again stays on Beta and does not step on to bravo.
    EXPECT_EQ(typeAheadItem(list.entries, 'b'), 1); // typing does not accumulate
    EXPECT_EQ(typeAheadItem(list.entries, 'B'), 1);
    EXPECT_EQ(typeAheadItem(list.entries, 0xE9), 3); // e acute finds the name with E acute
    EXPECT_EQ(typeAheadItem(list.entries, '2'), 4);
    EXPECT_EQ(typeAheadItem(list.entries, '-'), -1); // no letter or digit
    EXPECT_EQ(typeAheadItem(list.entries, 'z'), -1);
}

TEST(TopicListEntries, LettersTypedWithinASecondFindTheItemBeginningWithAllOfThem) {
    ListedTopics list({"Electrics", "Meeting notes", "meals", "Menu", "Tax"});
    struct Key {
        char c;
        std::int64_t at; // milliseconds
        // The index expected after this key, or -1 when no item matches.
        int selected;
    };
    const std::vector<Key> keys = {
        {'m', 0, 1},     {'e', 400, 1},   {'e', 800, 1},  // "mee" stays on Meeting notes
        {'n', 1000, -1},                                  // "meen": nothing, the selection stays
        {'e', 2100, 0},                                   // after a pause: a key alone
        {'m', 5000, 1},  {'e', 5100, 1},  {'n', 5200, 3}, // "men"
        {'a', 9000, -1}, {'-', 9100, -1}, {'t', 9200, 4}, // a key that is no letter starts again
    };
    // One object takes all the keys, because it carries the typed letters from one call to the
    // next. The times are passed in, so the test needs no waiting. The 'e' at 2100 comes 1100 ms
    // after the 'n' and finds Electrics; the 't' at 9200 finds Tax only because the dash dropped
    // the 'a' before it.
    TTypeAhead typeAhead;
    for (const Key& key : keys)
        EXPECT_EQ(typeAhead.keyTyped(list.entries, static_cast<unsigned char>(key.c), key.at),
                  key.selected)
            << key.c << " at " << key.at;
}

TEST(TopicListEntries, AnsiLettersAndDigits) {
    // The cast matters where char is signed: 0xC0 would otherwise arrive as a negative number.
    for (char c : std::string("aZ09\xC0\xFF\xDF\x8A\xB5"))
        EXPECT_TRUE(isAnsiAlphaNumeric(static_cast<unsigned char>(c)))
            << int(static_cast<unsigned char>(c));
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters from 0xC0 to 0xFF, so a plain range check would wrongly accept them.
    for (char c : std::string(" -&~\xD7\xF7\xA9\x80"))
        EXPECT_FALSE(isAnsiAlphaNumeric(static_cast<unsigned char>(c)))
            << int(static_cast<unsigned char>(c));
}

} // namespace
} // namespace tarn
