// The definition language: statements, levels, columns, cut texts and every error with
// the topic it points at. Menus are compared as their outlines.
#include "message_log.h"
#include "tarnmenu/logic/menu_outline.h"
#include "tarnmenu/logic/tarn_menu_model.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tarn;
using Kind = TarnMenuEntry::Kind;

namespace {

// Puts the topic in front that makes the list a TarnMenu file. It takes index 0, so the first
// topic of a test has index 1 in the file.
std::vector<TarnMenuTopic> menuTopics(std::vector<TarnMenuTopic> after) {
    after.insert(after.begin(), TarnMenuTopic{"%TARNMENU% test", "anything"});
    return after;
}

// Names count from 1, so the number in a name is also the item's place: items(2, "More ") gives
// "More 1" and "More 2".
std::vector<TarnMenuTopic> items(int count, const std::string& prefix = "Item ") {
    std::vector<TarnMenuTopic> topics;
    for (int i = 1; i <= count; ++i)
        topics.push_back({prefix + std::to_string(i), "text " + std::to_string(i)});
    return topics;
}

std::vector<TarnMenuTopic> joined(std::initializer_list<std::vector<TarnMenuTopic>> parts) {
    std::vector<TarnMenuTopic> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The top menu without the edit submenu and its separator at the top.
std::vector<TarnMenuEntry> ownEntries(const TarnMenuModel& model) {
    EXPECT_GE(model.top.size(), 2u);
    EXPECT_EQ(model.top[0].kind, Kind::editSubmenu);
    EXPECT_EQ(model.top[0].text, "&Edit...");
    EXPECT_EQ(model.top[1].kind, Kind::separator);
    return {model.top.begin() + 2, model.top.end()};
}

// A level's entries as one letter each: i item, s separator, p submenu, T TarnMenu
// submenu, | before an entry that begins a column.
std::string shape(const std::vector<TarnMenuEntry>& entries) {
    // Fourteen items, the TarnMenu submenu and one item in a new column read as fourteen i, then
    // "T|i". The bar belongs to the entry after it.
    std::string out;
    for (const TarnMenuEntry& entry : entries) {
        if (entry.columnBreak)
            out += '|';
        out += entry.kind == Kind::item        ? 'i'
               : entry.kind == Kind::separator ? 's'
               : entry.kind == Kind::submenu   ? 'p'
                                               : 'T';
    }
    return out;
}

} // namespace

TEST(TarnMenuModelTest, StatementsMakeItemsSeparatorsAndSubmenus) {
    test::MessageLog log;
    TarnMenuModel model;
    // Statements count in any case, and the blanks around a title are dropped. A topic starting
    // with "~~" is skipped, and so are the texts of statements. An end closes the innermost open
    // submenu whatever follows it: "%endpopup% Closing" ends "Closing." although the titles
    // differ. %TARNMENU% is special in the first topic only; further down it makes an ordinary
    // item.
    const auto build = buildTarnMenuModel(menuTopics({{"%SEP% first", ""},
                                                      {"Dear", "Dear %SELTEXT%,%CARET%"},
                                                      {"~~ a note", "skipped"},
                                                      {"%startpopup%  Letters ", "unused"},
                                                      {"Yours", "Yours sincerely,"},
                                                      {"%StartPopup% Closing.", ""},
                                                      {"Regards", "Best regards"},
                                                      {"%endpopup% Closing", ""},
                                                      {"%ENDPOPUP% Letters", ""},
                                                      {"%TARNMENU% again", "an item"}}),
                                          "menu.trn", model);
    ASSERT_TRUE(build.ok);
    EXPECT_TRUE(log.requests().empty());
    // Items are numbered from 904 in file order, straight through the submenus, so the number less
    // 904 is the index into itemTexts: 906, "Regards", has the text at index 2. The TarnMenu
    // submenu appears twice, inside the edit submenu and at the end, with the same numbers.
    EXPECT_EQ(tarnMenuOutline(model), "&Edit...\n"
                                      "    24325  &Undo\n"
                                      "    ----\n"
                                      "    24320  Cu&t\n"
                                      "    24321  &Copy\n"
                                      "    24322  &Paste\n"
                                      "    24323  &Delete\n"
                                      "    ----\n"
                                      "    132  Select &All\n"
                                      "    ----\n"
                                      "    TarnMenu...\n"
                                      "        900  Switch to &TarnMenu File...\n"
                                      "        901  &Edit Current TarnMenu...\n"
                                      "        902  Switch to &Default TarnMenu\n"
                                      "        903  &Help...\n"
                                      "    ----\n"
                                      "    122  Show Folder in TRN&Viewer\n"
                                      "----\n"
                                      "----\n" // the %SEP% right below the edit submenu's own
                                      "904  Dear\n"
                                      "Letters...\n"
                                      "    905  Yours\n"
                                      "    Closing.\n" // a title ending in "." gets no "..."
                                      "        906  Regards\n"
                                      "907  %TARNMENU% again\n"
                                      "----\n"
                                      "&TarnMenu...\n"
                                      "    900  Switch to &TarnMenu File...\n"
                                      "    901  &Edit Current TarnMenu...\n"
                                      "    902  Switch to &Default TarnMenu\n"
                                      "    903  &Help...\n");
    EXPECT_EQ(model.itemTexts,
              (std::vector<std::string>{"Dear %SELTEXT%,%CARET%", "Yours sincerely,",
                                        "Best regards", "an item"}));
    EXPECT_EQ(model.itemMenuTexts[1], "Yours");
}

// Forty characters still fit; the forty-first is replaced by "...", so a cut text is 43 characters
// long.
TEST(TarnMenuModelTest, MenuTextsAreCutAtFortyCharacters) {
    const std::string forty(40, 'x');
    // Windows-1252: "\xe9" is one character (two bytes in UTF-8).
    const std::string accented(41, '\xe9');
    EXPECT_EQ(menuTextOf(forty), forty);
    EXPECT_EQ(menuTextOf(forty + "y"), forty + "...");
    EXPECT_EQ(menuTextOf(accented), std::string(40, '\xe9') + "...");
    // A submenu title gets its dots even when it is short, unless it ends in a full stop. With
    // forty characters and a full stop, the cut removes the stop and adds the dots, so there are
    // three and not four.
    EXPECT_EQ(submenuTitleOf("Letters"), "Letters...");
    EXPECT_EQ(submenuTitleOf("More."), "More.");
    EXPECT_EQ(submenuTitleOf(forty), forty + "...");
    EXPECT_EQ(submenuTitleOf(forty + "."), forty + "...");

    test::MessageLog log;
    TarnMenuModel model;
    ASSERT_TRUE(buildTarnMenuModel(menuTopics({{accented, "t"}}), "m", model).ok);
    // The same cut must reach the model, not just the helper function.
    EXPECT_EQ(model.itemMenuTexts[0], std::string(40, '\xe9') + "...");
}

// The first column of the top menu takes fourteen entries from the file, because the TarnMenu
// submenu closes it when more follow. Later columns, and those of submenus, take sixteen.
TEST(TarnMenuModelTest, ColumnsBreakAtFourteenInTheTopMenuAndSixteenElsewhere) {
    struct Case {
        const char* name;
        std::vector<TarnMenuTopic> topics;
        std::string topShape;     // the top menu below the edit submenu
        std::string submenuShape; // its first submenu, when it has one
    };
    const std::string i14(14, 'i'), i16(16, 'i');
    // Twenty items give fourteen, T and a second column of six. With exactly fourteen nothing
    // follows, so T goes to the end behind a separator. In a submenu, a separator after fifteen
    // items would be the last entry of its column and is dropped: "More 1" takes the sixteenth
    // place and "More 2" begins the next column. After fourteen items it is the fifteenth entry
    // and stays, with one item below it.
    const std::vector<Case> cases = {
        {"twenty items: the TarnMenu submenu closes the first column, none at the end", items(20),
         i14 + "T|i" + std::string(5, 'i'), ""},
        {"fourteen items: the TarnMenu submenu at the end", items(14), i14 + "sT", ""},
        {"three full top columns", items(46), i14 + "T|i" + std::string(15, 'i') + "|" + i16, ""},
        {"a separator at a full column is dropped and starts no column",
         joined({items(14), {{"%SEP%", ""}}, items(2, "More ")}), i14 + "T|ii", ""},
        {"a submenu takes sixteen a column",
         joined({{{"%STARTPOPUP% Many", ""}}, items(20), {{"%ENDPOPUP%", ""}}}), "psT",
         i16 + "|iiii"},
        {"a separator after fifteen items in a column is dropped",
         joined({{{"%STARTPOPUP% Many", ""}},
                 items(15),
                 {{"%SEP%", ""}},
                 items(2, "More "),
                 {{"%ENDPOPUP%", ""}}}),
         "psT", std::string(15, 'i') + "i|i"},
        {"a separator after fourteen items in a submenu stays",
         joined({{{"%STARTPOPUP% Many", ""}},
                 items(14),
                 {{"%SEP%", ""}},
                 items(1, "More "),
                 {{"%ENDPOPUP%", ""}}}),
         "psT", i14 + "si"},
        {"a submenu entry counts as one item of its parent",
         joined({items(13),
                 {{"%STARTPOPUP% Sub", ""}, {"In", ""}, {"%ENDPOPUP%", ""}},
                 items(1, "After ")}),
         std::string(13, 'i') + "pT|i", "i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MessageLog log;
        TarnMenuModel model;
        ASSERT_TRUE(buildTarnMenuModel(menuTopics(c.topics), "m", model).ok);
        EXPECT_TRUE(log.requests().empty());
        const auto entries = ownEntries(model);
        EXPECT_EQ(shape(entries), c.topShape);
        // An empty submenuShape marks a case without a submenu to compare.
        if (!c.submenuShape.empty()) {
            const auto submenu = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
                return e.kind == Kind::submenu;
            });
            // Must stop the test here, as the next line dereferences the iterator.
            ASSERT_NE(submenu, entries.end());
            EXPECT_EQ(shape(submenu->entries), c.submenuShape);
        }
    }
}

// Each case breaks one rule and expects the message together with the index of the topic to open.
// The %TARNMENU% topic put in front counts as 0, so the indexes equal places counted from 1 in the
// case's own list.
TEST(TarnMenuModelTest, EveryErrorNamesItsCauseAndTheTopicToCorrect) {
    struct Case {
        const char* name;
        std::vector<TarnMenuTopic> topics; // after the %TARNMENU% topic
        std::string message;
        std::optional<std::size_t> offending; // index in the file, the first topic 0
    };
    // The top menu is level 1, so A opens level 2, B level 3, and C, at index 3, is one too many.
    // When a submenu is left open, the last popup statement is named: the %ENDPOPUP% at index 4,
    // not the unclosed A at 1. The top menu holds 46 items (14 + 16 + 16) and a submenu 48 (3
    // times 16). In the submenu case the %STARTPOPUP% comes first, so "Item 49" has index 50.
    const std::vector<Case> cases = {
        {"a third nested submenu",
         {{"%STARTPOPUP% A", ""}, {"%STARTPOPUP% B", ""}, {"%STARTPOPUP% C", ""}},
         "TarnMenu: Max allowed menu levels 3 exceeded at menu item '%STARTPOPUP% C'!",
         3},
        {"a submenu without a title",
         {{"%STARTPOPUP%   ", ""}},
         "TarnMenu: You need to specify menu text description after '%STARTPOPUP% ' in the "
         "topic name.",
         1},
        {"an end at the top level",
         {{"Item", ""}, {"%ENDPOPUP%", ""}},
         "TarnMenu: Misplaced '%ENDPOPUP%' statement or empty popup defined!",
         2},
        {"an empty submenu (a separator is no item)",
         {{"%STARTPOPUP% Empty", ""}, {"%SEP%", ""}, {"%ENDPOPUP%", ""}},
         "TarnMenu: Misplaced '%ENDPOPUP%' statement or empty popup defined!",
         3},
        {"an unknown statement",
         {{"Item", ""}, {"%SEPARATOR%", ""}},
         "TarnMenu: Unrecognized statement '%SEPARATOR%'!",
         2},
        {"a submenu left open: the last popup statement",
         {{"%STARTPOPUP% A", ""}, {"%STARTPOPUP% B", ""}, {"x", ""}, {"%ENDPOPUP%", ""}, {"y", ""}},
         "TarnMenu: Mismatch in number of '%STARTPOPUP%' and '%ENDPOPUP%' statements. Please "
         "check.",
         4},
        {"a forty-seventh item in the top menu", items(47),
         "TarnMenu: Max allowed items at this level exceeded at menu item 'Item 47'!", 47},
        {"a forty-ninth item in a submenu", joined({{{"%STARTPOPUP% S", ""}}, items(49)}),
         "TarnMenu: Max allowed items at this level exceeded at menu item 'Item 49'!", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MessageLog log;
        TarnMenuModel model;
        const auto build = buildTarnMenuModel(menuTopics(c.topics), "m", model);
        EXPECT_FALSE(build.ok);
        EXPECT_EQ(build.offendingTopic, c.offending);
        // The build stops at the first error, so one message is shown.
        ASSERT_EQ(log.requests().size(), 1u);
        EXPECT_EQ(log.requests()[0].resource, "ERRORMSG");
        EXPECT_EQ(log.body(0), c.message);
        // A failed build leaves no partial menu, even when good items came before the error, as
        // "Item" does in two of the cases.
        EXPECT_TRUE(model.top.empty());
        EXPECT_EQ(model.itemCount(), 0);
    }
}

TEST(TarnMenuModelTest, AFileWithoutTheTarnMenuTopicIsNoMenu) {
    // The marker must be in the first topic: once it comes second, and once there are no topics at
    // all.
    for (const auto& topics : {std::vector<TarnMenuTopic>{{"Notes", "x"}, {"%TARNMENU%", ""}},
                               std::vector<TarnMenuTopic>{}}) {
        test::MessageLog log;
        TarnMenuModel model;
        const auto build = buildTarnMenuModel(topics, "/m/TRMX.TRN", model);
        EXPECT_FALSE(build.ok);
        // Tests that there is no index, which differs from index 0, the first topic of the file.
        EXPECT_FALSE(build.offendingTopic); // nothing to open at
        ASSERT_EQ(log.requests().size(), 1u);
        EXPECT_EQ(log.body(0), "TarnMenu: TarnFolder '/m/TRMX.TRN' is not recognized as a "
                               "TarnMenu file. The first topic name should start with "
                               "'%TARNMENU%'.");
    }
}
