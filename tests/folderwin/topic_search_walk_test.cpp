// The folder-wide search over real folder files: the walk over names and texts, the
// hand-over to editors, replacing in names, selecting the topics that hold a text and
// the dialogs' fields, with a scripted dialog service and a recording host.

#include "folderwin/logic/topic_search_walk.h"

#include "core/busy_state.h"
#include "core/ui_hooks.h"
#include "editors/logic/search_dialog_fields.h"
#include "folderwin/logic/folder_search_dialog.h"
#include "platform/posix_io.h"
#include "tests/folderdoc/folderdoc_fixture.h"

#include <fcntl.h>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace tarn::test {
namespace {

// The folder window's side, recorded: the list's selection, open editors (index ->
// their text), editors opened and searches handed over.
struct RecordingHost : TTopicSearchHost {
    // Ordered, so the first element is the lowest selected index, which is what firstSelectedTopic
    // must return.
    std::set<int> selected;
    // A topic counts as open in an editor as long as its index is a key here, even if the text is
    // empty.
    std::map<int, std::string> editors;
    // A hand-over is recorded for editors that were open before as well, while opened lists just
    // those that the search itself had to open.
    std::vector<int> opened, handedOver, renamed;
    int newSearches = 0;
    int cancelDialogs = 0;
    // When false, openTopicEditor refuses, which plays the part of a window limit that has been
    // reached.
    bool editorsAllowed = true;

    int firstSelectedTopic() override { return selected.empty() ? -1 : *selected.begin(); }
    void selectOnlyTopic(int index) override { selected = {index}; }
    void deselectAllTopics() override { selected.clear(); }
    void selectTopic(int index) override { selected.insert(index); }
    bool openEditorText(int index, std::string* text) override {
        auto found = editors.find(index);
        if (found == editors.end())
            return false;
        // The text pointer may be null when the caller only wants to know whether an editor is
        // open.
        if (text)
            *text = found->second;
        return true;
    }
    bool openTopicEditor(int index) override {
        if (!editorsAllowed)
            return false;
        opened.push_back(index);
        // From now on openEditorText reports this topic as open, so a later step of the walk finds
        // an editor instead of opening a second one.
        editors[index] = "";
        return true;
    }
    void handSearchToEditor(int index, const TSearchSettings&) override {
        // Nothing is searched here. A test that wants the walk to go on after the editor calls
        // continueAfterEditor itself.
        handedOver.push_back(index);
    }
    void topicRenamed(int index, const std::string&) override { renamed.push_back(index); }
    void newSearchStarted() override { ++newSearches; }
    bool openCancelDialog() override {
        ++cancelDialogs;
        return true;
    }
};

using Topics = std::vector<std::pair<std::string, std::string>>;

class TopicSearchTest : public FolderDocTest {
protected:
    void SetUp() override {
        FolderDocTest::SetUp();
        // The search settings are shared by the whole program, so without this reset a test would
        // start with the text and flags of the one before it.
        programSearchSettings() = TSearchSettings{};
    }
    void TearDown() override {
        uiHooks().pumpAllEvents = {};
        uiHooks().showStatusText = {}; // a test's hook must not outlive what it captures
        // Ends an operation that a failed test may have left running, since that state is global
        // too.
        endLongOperation();
        FolderDocTest::TearDown();
    }

    // Writes the topics to a real folder file, opens it and builds the search on it. The returned
    // reference is valid until the search is reset or built again. With userOrder false the header
    // marks the list as sorted.
    TTopicSearch& searchIn(const Topics& topics, bool userOrder = true) {
        FolderFileDescription description = folderWith(topics);
        description.setHeaderWord(headerAt::userOrder, userOrder ? 1 : 0);
        folder = open(writeFolder("SEARCH.TRN", description));
        search.emplace(*folder, host);
        return *search;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const VTopic* key : folder->topics().list())
            out.emplace_back(key->name());
        return out;
    }
    // The Search (1000) or Replace (1001) dialog, answered with OK and these fields.
    void expectSearchDialog(const char* resource, DialogFields fields) {
        dialogs.expect(resource, 1, std::move(fields));
    }
    void expectInfo(const std::string& text) {
        // Only a part of the message has to be given, so "reached the end" is enough to match the
        // longer sentence.
        ScriptedAnswer answer;
        answer.resource = "INFOMSG";
        answer.bodyContains = text;
        dialogs.expect(answer);
    }

    // Declared before the search, which refers to both the folder and the host: members are
    // destroyed in reverse order, so the search goes first.
    std::unique_ptr<TFolderDocument> folder;
    RecordingHost host;
    std::optional<TTopicSearch> search;
};

// Fields of a Find that starts at the first topic.
DialogFields findFields(const std::string& text, bool contents, bool caseSensitive = false) {
    return {{findTextControl, text},
            {caseSensitiveControl, checkField(caseSensitive)},
            {folderSearchContentsControl, checkField(contents)},
            {folderStartAtFirstControl, "1"}};
}

DialogFields replaceFields(const std::string& find, const std::string& with, bool all,
                           bool prompt) {
    // Built on the Find fields with the contents box off, so these replacements concern names
    // alone and start at the first topic.
    DialogFields fields = findFields(find, false);
    fields[replaceTextControl] = with;
    fields[allOccurrencesControl] = checkField(all);
    fields[promptOnReplaceControl] = checkField(prompt);
    return fields;
}

TEST(ReplacedTopicName, EveryOccurrenceCutAndTrimmed) {
    // Replacing each of the 200 letters by two gives 400 characters, enough to show the cut at
    // 255.
    const std::string longName(200, 'a');
    struct Case {
        const char* label;
        std::string name, find, with;
        bool caseSensitive;
        // No value means that nothing would be left of the name. A name without a match is
        // different: it comes back unchanged, as in "case kept".
        std::optional<std::string> expected;
    } cases[] = {
        {"all occurrences", "banana", "a", "b", false, "bbnbnb"},
        {"folded", "workplan", "Plan", "Goal", false, "workGoal"},
        {"case kept", "workplan", "Plan", "Goal", true, "workplan"},
        {"folded letters of the code page", "\xC4rger", "\xE4", "A", false, "Arger"},
        {"no overlap", "aaa", "aa", "X", false, "Xa"},
        {"trimmed", "x plan", "plan", "", false, "x"},
        {"whole name gives nothing", "Plan", "plan", "", false, std::nullopt},
        {"cut at 255", longName, "a", "bb", false, std::string(255, 'b')},
    };
    for (const Case& c : cases) {
        TSearchSettings settings;
        settings.findText = c.find;
        settings.replaceText = c.with;
        settings.setCaseSensitive(c.caseSensitive);
        // Matches are taken from left to right without overlap: in "aaa" the first two letters
        // become "X" and the third stays. Trimming comes after the replacement, so "x plan"
        // without "plan" ends as "x" and not with a trailing space.
        EXPECT_EQ(replacedTopicName(c.name, settings), c.expected) << c.label;
    }
}

TEST_F(TopicSearchTest, TopicsContainingTextFollowTheSettings) {
    searchIn({{"workplan", "nothing here"},
              {"Budget", "the PLAN for May"},
              {"Notes", "stored text without it"},
              {"Open one", "plan in the stored copy only"}});
    // The editors contradict the stored texts on purpose. Topic 2 has "plan" only in its editor
    // and must be found; topic 3 has it only in the stored copy and must not be. Topic 1 holds
    // "PLAN" and drops out when case counts.
    host.editors[2] = "the editor's plan";
    host.editors[3] = "changed in the editor";
    struct Case {
        const char* label;
        bool contents, caseSensitive;
        std::vector<int> expected;
    } cases[] = {
        {"names only", false, false, {0}},
        {"names and texts; open texts from their editors", true, false, {0, 1, 2}},
        {"case-sensitive", true, true, {0, 2}},
    };
    for (const Case& c : cases) {
        TSearchSettings settings;
        settings.findText = "plan";
        settings.searchContents = c.contents ? 1 : 0;
        settings.setCaseSensitive(c.caseSensitive);
        // Starts as false, so the check below passes only if the call itself reports that it went
        // through the whole folder.
        bool complete = false;
        EXPECT_EQ(topicsContainingText(*folder, settings, &host, &complete), c.expected) << c.label;
        EXPECT_TRUE(complete) << c.label;
    }
}

TEST_F(TopicSearchTest, SelectTopicsContainingTextSelectsExactlyTheMatches) {
    TTopicSearch& s = searchIn({{"alpha", "x"}, {"beta", "has gamma"}, {"gamma", ""}, {"d", ""}});
    // Neither of these two topics matches, so both must be gone from the selection afterwards.
    host.selected = {0, 3};
    programSearchSettings().searchFlags = TSearchSettings::continueFromCurrentBit;
    // The last member inspects the request: the dialog for selecting must not offer the
    // start-at-first box, as this search covers the whole folder.
    dialogs.expect(ScriptedAnswer{
        folderFindDialogResource,
        1,
        {{findTextControl, "GAMMA"}, {folderSearchContentsControl, "1"}},
        "",
        [](const DialogRequest& r) { return !r.fields.contains(folderStartAtFirstControl); }});
    // Topic 1 matches by its text and topic 2 by its name, both with case folded because "GAMMA"
    // was typed.
    EXPECT_EQ(s.selectTopicsContaining(), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.selected, (std::set<int>{1, 2}));
    // The start-at-first bit stays as it was; the settings go back program-wide.
    EXPECT_EQ(programSearchSettings().searchFlags, TSearchSettings::continueFromCurrentBit);
    EXPECT_EQ(programSearchSettings().findText, "GAMMA");
    EXPECT_TRUE(s.startedCurrentSearch());
    EXPECT_EQ(host.newSearches, 1);
    EXPECT_FALSE(longOperationRunning);
}

TEST_F(TopicSearchTest, SelectTopicsContainingTextSaysWhatItFound) {
    TTopicSearch& s = searchIn({{"alpha", "x"}, {"beta", "has gamma"}, {"gamma", ""}});
    std::vector<std::string> status;
    // The hook captures a local vector by reference. It is taken out at the end of the test, and
    // TearDown does the same if an assertion returns early.
    uiHooks().showStatusText = [&](const std::string& text) { status.push_back(text); };
    // A miss: the selection is cleared and the box says so, as Find does.
    host.selected = {0};
    expectSearchDialog(folderFindDialogResource, findFields("delta", true));
    dialogs.expect(scriptedAnswer("INFOMSG", 1, "'delta' not found!"));
    EXPECT_TRUE(s.selectTopicsContaining().empty());
    EXPECT_TRUE(host.selected.empty());
    // A hit: the status line says how many topics are selected.
    expectSearchDialog(folderFindDialogResource, findFields("gamma", true));
    EXPECT_EQ(s.selectTopicsContaining(), (std::vector<int>{1, 2}));
    // Must stop the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "2 topics hold \"gamma\" and are selected.");
    EXPECT_EQ(selectedTopicsStatus(1, "x"), "1 topic holds \"x\" and is selected.");
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
    uiHooks().showStatusText = {};
}

TEST_F(TopicSearchTest, FindFromTheFirstTopicSearchesItsTextButNotItsName) {
    // The first name holds "plan" and would end the search as foundInName if it were compared. Its
    // text has no match, so the walk moves on to the text of topic 1.
    TTopicSearch& s = searchIn({{"plan", "nothing"}, {"other", "a plan inside"}});
    host.selected = {1};
    expectSearchDialog(folderFindDialogResource, findFields("plan", true));
    EXPECT_EQ(s.find(), SearchEnd::handedOver);
    // Topic 1 had no editor, so one is opened before the search is handed over to it.
    EXPECT_EQ(host.opened, std::vector<int>{1});
    EXPECT_EQ(host.handedOver, std::vector<int>{1});
    EXPECT_TRUE(s.searchHandedOver());
    EXPECT_EQ(host.selected, std::set<int>{1});
}

TEST_F(TopicSearchTest, FindInNamesFoldsCaseUnlessCaseSensitive) {
    TTopicSearch& s = searchIn({{"first", ""}, {"workplan", ""}});
    expectSearchDialog(folderFindDialogResource, findFields("Plan", false));
    EXPECT_EQ(s.find(), SearchEnd::foundInName);
    EXPECT_EQ(host.selected, std::set<int>{1});
    EXPECT_TRUE(s.foundInNames());

    expectSearchDialog(folderFindDialogResource, findFields("Plan", false, true));
    // A search without a single match says "not found"; the message about the end of the file is
    // for a search that has found something before.
    expectInfo("'Plan' not found!");
    EXPECT_EQ(s.find(), SearchEnd::reachedEnd);
    // Only the case bit is left: the ticked start-at-first box keeps the continue bit clear.
    EXPECT_EQ(programSearchSettings().searchFlags, TSearchSettings::caseSensitiveBit);
}

TEST_F(TopicSearchTest, FindNextAfterTheLastMatchReachesTheEndOnTheLastTopic) {
    TTopicSearch& s = searchIn({{"plan a", ""}, {"b", ""}, {"plan c", ""}, {"d", ""}});
    expectSearchDialog(folderFindDialogResource, findFields("plan", false));
    // Find does not compare the first topic's name.
    EXPECT_EQ(s.find(), SearchEnd::foundInName);
    EXPECT_EQ(host.selected, std::set<int>{2});
    expectInfo("The search has reached the end of TarnFolder file!");
    // Goes on after topic 2 and finds no match in "d". The selection stays on the last topic
    // visited, so it is 3 and no longer the match.
    EXPECT_EQ(s.findNext(), SearchEnd::reachedEnd);
    EXPECT_EQ(host.selected, std::set<int>{3});
}

TEST_F(TopicSearchTest, OpenTextIsSearchedInItsEditorAndTheWalkGoesOnAfterIt) {
    TTopicSearch& s = searchIn({{"a", "plan"}, {"b", "stored"}, {"c", "plan"}});
    host.editors[1] = "whatever the editor holds";
    // The settings are filled in by hand because continuing after an editor shows no search
    // dialog; it relies on what an earlier Find left behind.
    programSearchSettings().findText = "plan";
    programSearchSettings().searchFlags = TSearchSettings::continueFromCurrentBit;
    host.selected = {0};
    // WM_USER+55 from the first topic's editor: its text is not searched again; the open
    // second topic goes to its editor without a look at the stored copy.
    EXPECT_EQ(s.continueAfterEditor(), SearchEnd::handedOver);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.handedOver, std::vector<int>{1});
    // Continues from topic 1, which the last step selected. Topic 2 has no editor yet, so its
    // stored text is searched, and the match makes the host open one.
    EXPECT_EQ(s.continueAfterEditor(), SearchEnd::handedOver);
    EXPECT_EQ(host.opened, std::vector<int>{2});
    expectInfo("reached the end");
    EXPECT_EQ(s.continueAfterEditor(), SearchEnd::reachedEnd);
    EXPECT_EQ(host.selected, std::set<int>{2});
    EXPECT_FALSE(longOperationRunning);
}

TEST_F(TopicSearchTest, WindowLimitEndsTheWalk) {
    TTopicSearch& s = searchIn({{"a", ""}, {"b", "plan"}});
    host.editorsAllowed = false;
    expectSearchDialog(folderFindDialogResource, findFields("plan", true));
    // The text of topic 1 matches, but the host refuses the editor. The walk then stops there
    // without a hand-over and without a message about the end.
    EXPECT_EQ(s.find(), SearchEnd::stopped);
    EXPECT_TRUE(host.handedOver.empty());
}

TEST_F(TopicSearchTest, ReplaceAllInNamesWithoutPrompt) {
    TTopicSearch& s = searchIn({{"banana", ""}, {"An", ""}, {"cherry", ""}, {"bandana", ""}});
    expectSearchDialog(folderReplaceDialogResource, replaceFields("AN", "", true, false));
    // The second name would become empty; the others are all replaced.
    expectError("Empty replaced value for this topic name 'An'! Ignoring.");
    expectInfo("reached the end");
    EXPECT_EQ(s.replace(), SearchEnd::reachedEnd);
    // With case folded, "banana" loses "an" twice and becomes "ba", and "bandana" becomes "bda".
    // The refused name stays as it was and does not end the walk.
    EXPECT_EQ(names(), (std::vector<std::string>{"ba", "An", "cherry", "bda"}));
    // The host hears only of names that really changed. Topic 0 is among them, as Replace includes
    // the name it starts at.
    EXPECT_EQ(host.renamed, (std::vector<int>{0, 3}));
    // Replacing all without a prompt opens the cancel dialog, once for the whole walk; with
    // prompts it is not opened at all.
    EXPECT_EQ(host.cancelDialogs, 1);
    EXPECT_TRUE(s.replacedSomething());
    EXPECT_TRUE(folder->modified());
    // The mode stays set for the whole program, which is how a later Find Next knows that it has
    // to go on replacing.
    EXPECT_EQ(programSearchSettings().replaceMode, 1);
}

TEST_F(TopicSearchTest, PromptAnswersDecideEachName) {
    TTopicSearch& s = searchIn({{"x1", ""}, {"x2", ""}, {"x3", ""}, {"x4", ""}});
    expectSearchDialog(folderReplaceDialogResource, replaceFields("x", "y", true, true));
    // The answers are used up in this order, one for each matching name: "x1" is renamed, "x2" is
    // kept, and cancelling at "x3" ends the walk before "x4" is asked about.
    expectQuestion("Replace this occurrence?", answerYes);
    expectQuestion("Replace this occurrence?", answerNo);
    expectQuestion("Replace this occurrence?", answerCancel);
    EXPECT_EQ(s.replace(), SearchEnd::cancelled);
    EXPECT_EQ(names(), (std::vector<std::string>{"y1", "x2", "x3", "x4"}));
    // The selection stays on the topic whose question was cancelled.
    EXPECT_EQ(host.selected, std::set<int>{2});
    EXPECT_EQ(host.cancelDialogs, 0);
    EXPECT_FALSE(longOperationRunning);
}

TEST_F(TopicSearchTest, ReplacedNameThatExistsAsksWhetherToGoOn) {
    for (int answer : {answerYes, answerNo}) {
        TTopicSearch& s = searchIn({{"old", ""}, {"new", ""}, {"old two", ""}});
        expectSearchDialog(folderReplaceDialogResource, replaceFields("old", "new", true, false));
        // Topic 0 would take the name that topic 1 has. It keeps its old name with either answer;
        // the answer only decides whether the walk goes on to "old two".
        expectQuestion("the replaced name 'new' is already present", answer);
        if (answer == answerYes)
            expectInfo("reached the end");
        EXPECT_EQ(s.replace(), answer == answerYes ? SearchEnd::reachedEnd : SearchEnd::stopped);
        const std::string third = answer == answerYes ? "new two" : "old two";
        EXPECT_EQ(names(), (std::vector<std::string>{"old", "new", third}));
        // The search refers to the folder, so it has to go first, before the next pass puts
        // another document in its place.
        search.reset();
        folder.reset();
    }
}

TEST_F(TopicSearchTest, SingleReplaceStopsAtTheFirstRenamedTopic) {
    TTopicSearch& s = searchIn({{"plan", ""}, {"plan b", ""}});
    expectSearchDialog(folderReplaceDialogResource, replaceFields("plan", "goal", false, false));
    // Replace compares the starting topic's name.
    EXPECT_EQ(s.replace(), SearchEnd::foundInName);
    EXPECT_EQ(names(), (std::vector<std::string>{"goal", "plan b"}));
    EXPECT_EQ(host.selected, std::set<int>{0});
    // Find Next goes on from there (this folder started the search).
    EXPECT_EQ(s.findNext(), SearchEnd::foundInName);
    EXPECT_EQ(names(), (std::vector<std::string>{"goal", "goal b"}));
}

TEST_F(TopicSearchTest, ReplaceOnASortedListIsRefused) {
    TTopicSearch& s = searchIn({{"a", ""}}, false);
    expectError("A replace operation is not allowed on the sorted list of topics.");
    EXPECT_EQ(s.replace(), SearchEnd::refused);
    // A find text is set so that Find Next has a search to continue. In replace mode it meets the
    // same refusal as Replace itself.
    programSearchSettings().findText = "a";
    programSearchSettings().replaceMode = 1;
    expectError("not allowed on the sorted list");
    EXPECT_EQ(s.findNext(), SearchEnd::refused);
}

TEST_F(TopicSearchTest, FindNextWithoutASearchOpensTheDialog) {
    TTopicSearch& s = searchIn({{"a", ""}});
    // Answer 2 closes the dialog without OK, so no search starts. It appears at all because no
    // text to find has been set yet.
    dialogs.expect(folderFindDialogResource, 2);
    EXPECT_EQ(s.findNext(), SearchEnd::notStarted);
    // A replace-all started elsewhere: Find Next asks again with the Replace dialog.
    programSearchSettings().findText = "a";
    programSearchSettings().replaceMode = 1;
    programSearchSettings().replaceAll = 1;
    dialogs.expect(folderReplaceDialogResource, 2);
    EXPECT_EQ(s.findNext(), SearchEnd::notStarted);
}

TEST_F(TopicSearchTest, EscapeStopsTheWalkAtTheNextPoll) {
    Topics topics;
    for (int i = 0; i < 50; ++i)
        topics.emplace_back("topic " + std::to_string(i), "text");
    TTopicSearch& s = searchIn(topics);
    int polls = 0;
    uiHooks().pumpAllEvents = [&] {
        // Raised within the tenth poll, so the walk can notice it only when it looks at the flag
        // after pumping events.
        if (++polls == 10)
            cancelRequested = true; // Escape pressed while events are pumped
    };
    expectSearchDialog(folderFindDialogResource, findFields("absent", true));
    EXPECT_EQ(s.find(), SearchEnd::cancelled);
    // Must hold before the first element is read below, since an empty set has none.
    ASSERT_EQ(host.selected.size(), 1u);
    const int stoppedAt = *host.selected.begin();
    // The range leaves room for a few polls more or less than one per topic, yet it fails if the
    // walk polls rarely or runs on to topic 49.
    EXPECT_GT(stoppedAt, 5);
    EXPECT_LT(stoppedAt, 15);
    EXPECT_FALSE(longOperationRunning);
}

TEST_F(TopicSearchTest, UnreadableTextEndsTheWalkAfterItsMessage) {
    // Filled in while the file is built; it tells where each text starts, which the test needs to
    // find the bytes to damage.
    FolderFileLayout layout;
    FolderFileDescription description = folderWith({{"a", "first"}, {"b", "second"}});
    const std::string path = pathOf("DAMAGED.TRN");
    writeFile(path, buildFolderFile(description, &layout));
    folder = open(path);
    search.emplace(*folder, host);
    // Another program changes the second text's length word while the folder is open.
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // The length word takes up the two bytes just before the text, hence the offset of -2. The
    // result is checked because a short write would leave the file undamaged.
    ASSERT_EQ(::pwrite(fd, "\x01\x01", 2, off_t(layout.textStarts[1] - 2)), 2);
    ::close(fd);
    expectSearchDialog(folderFindDialogResource, findFields("absent", true));
    expectError("");
    EXPECT_EQ(search->find(), SearchEnd::stopped);
    // The first text was read and had no match. The walk ends at the second without selecting it,
    // so the selection stays on the last readable topic.
    EXPECT_EQ(host.selected, std::set<int>{0});
}

TEST(FolderSearchDialog, BoxesCarryTheSettings) {
    struct Case {
        const char* label;
        FolderSearchDialog kind;
        // Bit 1 stands for case-sensitive and bit 2 for continuing from the current topic, so the
        // value 3 in the second row has both set.
        std::uint8_t flagsBefore;
        DialogFields answer;
        std::uint8_t flagsAfter;
        std::uint16_t contentsAfter;
    } cases[] = {
        {"start at first clears bit 2",
         FolderSearchDialog::find,
         2,
         {{findTextControl, "x"},
          {folderStartAtFirstControl, "1"},
          {folderSearchContentsControl, "0"}},
         0,
         0},
        {"continue sets bit 2, case sets bit 1",
         FolderSearchDialog::replace,
         0,
         {{findTextControl, "x"},
          {caseSensitiveControl, "1"},
          {folderStartAtFirstControl, "0"},
          {folderSearchContentsControl, "1"}},
         3,
         1},
        {"select keeps bit 2",
         FolderSearchDialog::select,
         2,
         {{findTextControl, "x"}, {folderSearchContentsControl, "0"}},
         2,
         0},
    };
    for (const Case& c : cases) {
        ScriptedDialogService dialogs;
        // This test has no fixture, so each row installs its own dialog service for the length of
        // one pass. The scope is declared after the service and therefore ends before it.
        ScopedDialogService scope(&dialogs);
        dialogs.expect(ScriptedAnswer{"", 1, c.answer, "", {}});
        TSearchSettings settings;
        settings.searchFlags = c.flagsBefore;
        EXPECT_TRUE(runFolderSearchDialog(settings, c.kind)) << c.label;
        EXPECT_EQ(settings.searchFlags, c.flagsAfter) << c.label;
        EXPECT_EQ(settings.searchContents, c.contentsAfter) << c.label;
        const DialogRequest& asked = dialogs.requests().at(0);
        // The box must be absent for selecting, which is also why bit 2 passes through unchanged
        // there.
        EXPECT_EQ(asked.fields.contains(folderStartAtFirstControl),
                  c.kind != FolderSearchDialog::select)
            << c.label;
        if (c.kind != FolderSearchDialog::select) {
            // The box shows the opposite of the bit: a flag value of 2 gives an empty box, "0",
            // and a value of 0 gives a ticked one, "1".
            EXPECT_EQ(asked.fields.at(folderStartAtFirstControl), c.flagsBefore & 2 ? "0" : "1")
                << c.label;
        }
    }
}

} // namespace
} // namespace tarn::test
