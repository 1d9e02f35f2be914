// The recovery record beside the working files, the scan of the directories a program
// left behind, and putting their texts back into a folder.

#include "tests/folderdoc/folderdoc_fixture.h"

#include "folder/recovery.h"
#include "folder/recovery_record.h"
#include "platform/temp_root.h"
#include "test_environment.h"
#include "tests/folder/document_support.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries entriesOf(const RecoveryRecord& record) {
    Entries entries;
    for (const RecoveryRecordEntry& entry : record.entries)
        entries.emplace_back(entry.workingFile, entry.topicName);
    return entries;
}

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

TEST(RecoveryRecord, NamesOfAnyBytesComeBackAsTheyWere) {
    RecoveryRecord record;
    record.folderPath = "/home/ann/my notes%/caf\xE9.trn";
    for (std::string name :
         {std::string("Plain"), std::string("two words"), std::string("100% sure"),
          std::string("line\r\nbreak\ttab"), std::string("Caf\xE9 \x80\xFF"),
          std::string("nul\0in", 6), std::string(255, '\xA0')})
        record.entries.push_back({"N000000" + std::to_string(record.entries.size()), name});
    const std::string text = formatRecoveryRecord(record);
    // One item a line, nothing outside printable ASCII.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int(c);
    EXPECT_NE(text.find("folder /home/ann/my%20notes%25/caf%E9.trn\n"), std::string::npos);

    RecoveryRecordReading reading = parseRecoveryRecord(text);
    EXPECT_EQ(reading.state, RecoveryRecordReading::State::ok);
    EXPECT_EQ(reading.record.folderPath, record.folderPath);
    EXPECT_EQ(entriesOf(reading.record), entriesOf(record));

    record.folderPath.clear();
    reading = parseRecoveryRecord(formatRecoveryRecord(record));
    EXPECT_EQ(reading.state, RecoveryRecordReading::State::ok);
    EXPECT_EQ(reading.record.folderPath, "");
}

TEST(RecoveryRecord, DamagedRecordsKeepWhatCanStillBeRead) {
    using State = RecoveryRecordReading::State;
    const std::string head = "TarnFolders recovery record 1\nfolder /f.trn\n";
    struct Case {
        const char* name;
        std::string text;
        State state;
        Entries entries;
        std::vector<std::string> damagedLines;
    } cases[] = {
        {"whole", head + "text N0000000 A\nend\n", State::ok, {{"N0000000", "A"}}, {}},
        {"empty", "", State::empty, {}, {}},
        {"not a record", "something else\ntext N0000000 A\nend\n", State::damaged, {}, {}},
        {"cut short", head + "text N0000000 A\ntext N00", State::damaged, {{"N0000000", "A"}}, {}},
        {"no end", head + "text N0000000 A\n", State::damaged, {{"N0000000", "A"}}, {}},
        {"after the end", head + "end\ntext N0000000 A\n", State::damaged, {}, {}},
        {"no folder line",
         "TarnFolders recovery record 1\ntext N0000000 A\nend\n",
         State::damaged,
         {{"N0000000", "A"}},
         {}},
        {"relative folder",
         "TarnFolders recovery record 1\nfolder f.trn\nend\n",
         State::damaged,
         {},
         {}},
        {"bad escapes and paths",
         head + "text N0000000 A%4\ntext N0000001 B%G1\ntext ../x C\ntext OWNER D\n"
                "text RECOVERY E\ntext .hidden F\ntext N0000002\ntext N0000003 \xE9\n"
                "text sub%2Fname G\nwhat is this\ntext N0000004 Fine%20one\nend\n",
         State::damaged,
         {{"N0000004", "Fine one"}},
         {"text N0000000 A%4", "text N0000001 B%G1", "text ../x C", "text OWNER D",
          "text RECOVERY E", "text .hidden F", "text N0000002", "text N0000003 \xE9",
          "text sub%2Fname G", "what is this"}},
    };
    for (const Case& c : cases) {
        RecoveryRecordReading reading = parseRecoveryRecord(c.text);
        EXPECT_EQ(reading.state, c.state) << c.name;
        EXPECT_EQ(entriesOf(reading.record), c.entries) << c.name;
        EXPECT_EQ(reading.damagedLines, c.damagedLines) << c.name;
    }
}

using RecoveryTest = FolderDocTest;

// The record follows the document: hand-outs, new, renamed and deleted topics, Save As.
TEST_F(RecoveryTest, TheRecordNamesEachWorkingFileWithItsTopicNow) {
    std::string path = writeFolder("r.trn", folderWith({{"A", "alpha\r\n"}, {"B", "beta\r\n"}}));
    auto folder = open(path);
    auto record = [&] {
        RecoveryRecordReading reading = readRecoveryRecord(folder->workingDirectory().path());
        EXPECT_EQ(reading.state, RecoveryRecordReading::State::ok);
        return std::make_pair(reading.record.folderPath, entriesOf(reading.record));
    };
    ASSERT_TRUE(makeWorkingFile(*folder, "B"));
    EXPECT_EQ(record(), std::make_pair(path, Entries{{"N0000000", "B"}}));
    ASSERT_TRUE(folder->addTopicWithText("New one", "fresh\r\n"));
    EXPECT_EQ(record(), std::make_pair(path, Entries{{"N0000000", "B"}, {"N0000001", "New one"}}));
    ASSERT_TRUE(folder->renameTopic("B", "Bee"));
    EXPECT_EQ(record(),
              std::make_pair(path, Entries{{"N0000000", "Bee"}, {"N0000001", "New one"}}));
    ASSERT_TRUE(folder->deleteTopic("Bee"));
    EXPECT_EQ(record(), std::make_pair(path, Entries{{"N0000001", "New one"}}));
    const std::string other = pathOf("other.trn");
    ASSERT_TRUE(folder->saveFolderAsName(other));
    EXPECT_EQ(record(), std::make_pair(other, Entries{{"N0000001", "New one"}}));

    // A batch writes once, at its end.
    {
        TFolderDocument::RecordBatch batch(*folder);
        ASSERT_TRUE(folder->addTopicWithText("C", "c"));
        EXPECT_EQ(record(), std::make_pair(other, Entries{{"N0000001", "New one"}}));
    }
    EXPECT_EQ(record(), std::make_pair(other, Entries{{"N0000001", "New one"}, {"N0000002", "C"}}));

    const std::string directory = folder->workingDirectory().path();
    folder->closeFolderDocument();
    EXPECT_FALSE(pathExists(directory));
}

TEST_F(RecoveryTest, AnUntitledFolderIsRecordedAsUntitled) {
    TFolderDocument folder;
    ASSERT_TRUE(folder.openFolderDocument());
    ASSERT_TRUE(folder.addTopicWithText("T", "t"));
    RecoveryRecordReading reading = readRecoveryRecord(folder.workingDirectory().path());
    EXPECT_EQ(reading.state, RecoveryRecordReading::State::ok);
    EXPECT_EQ(reading.record.folderPath, "");
    EXPECT_EQ(entriesOf(reading.record), (Entries{{"N0000000", "T"}}));
    EXPECT_NE(fileBytes(folder.workingDirectory().path() + "/RECOVERY").find("\nuntitled\n"),
              std::string::npos);
}

// A child process runs a folder document as the program does (working files through the
// document and the text store, an editor's save as a write into the topic's working
// file) and is killed; the texts come back headless.
class KilledFolderTest : public RecoveryTest {
protected:
    // A temporary base of the test's own, so that only its children's directories are
    // found.
    void SetUp() override {
        RecoveryTest::SetUp();
        const char* base = std::getenv("TMPDIR");
        savedBase = base ? base : "";
        ::setenv("TMPDIR", makeScratchDirectory("tmp").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("TMPDIR", savedBase.c_str(), 1);
        RecoveryTest::TearDown();
    }
    std::string savedBase;
};

TEST_F(KilledFolderTest, UnsavedTextsOfAKilledProgramArePutBackUnsaved) {
    const std::string path = writeFolder(
        "k.trn",
        folderWith({{"Saved by F2", "one\r\n"}, {"Closed", "two\r\n"}, {"Same", "3\r\n"}}));
    const std::string before = fileBytes(path);
    const std::string directory = killedWhileEditing(path, [](TFolderDocument& folder) {
        return editAsAnEditorSaves(folder, "Saved by F2", "one, edited") &&
               editAsAnEditorSaves(folder, "Closed", "two, edited\r\n") &&
               makeWorkingFile(folder, "Same") && // handed out, never changed
               folder.addTopicWithText("Added", "three\r\n");
    });
    ASSERT_TRUE(pathExists(directory + "/OWNER"));

    std::vector<RecoveryOffer> offers = findRecoveryOffers();
    ASSERT_EQ(offers.size(), 1u);
    RecoveryOffer& offer = offers[0];
    EXPECT_EQ(offer.directory, directory);
    EXPECT_EQ(offer.folderPath, path);
    EXPECT_FALSE(offer.folderGone);
    std::vector<std::tuple<std::string, std::int64_t, bool>> texts;
    for (const SurvivingText& text : offer.texts) {
        EXPECT_EQ(text.state, SurvivingText::State::unsaved) << text.topicName;
        EXPECT_GT(text.changedAt, 0);
        texts.emplace_back(text.topicName, text.size, text.topicInFolder);
    }
    EXPECT_EQ(texts, (std::vector<std::tuple<std::string, std::int64_t, bool>>{
                         {"Saved by F2", 11, true}, {"Closed", 13, true}, {"Added", 7, false}}));
    // Held by this offer: a second scan meanwhile finds nothing to take.
    EXPECT_TRUE(findRecoveryOffers().empty());

    auto folder = open(path);
    EXPECT_EQ(applyRecovery(*folder, offer), 0);
    EXPECT_TRUE(folder->modified());
    EXPECT_EQ(contentsOf(*folder), (Entries{{"Saved by F2", "one, edited"},
                                            {"Closed", "two, edited\r\n"},
                                            {"Same", "3\r\n"},
                                            {"Added", "three\r\n"}}));
    // The texts live in the folder's own new working files, named in its own record.
    const std::string own = folder->workingDirectory().path() + "/";
    for (const char* topic : {"Saved by F2", "Closed", "Added"})
        EXPECT_TRUE(folder->topics().infoOf(topic)->textStoreName().starts_with(own)) << topic;
    EXPECT_EQ(readRecoveryRecord(folder->workingDirectory().path()).record.entries.size(), 3u);
    EXPECT_EQ(fileBytes(path), before); // nothing reaches the file without a save

    discardRecovery(offer);
    EXPECT_FALSE(pathExists(directory));
    ASSERT_TRUE(folder->saveFolder(path, true));
    folder.reset();
    EXPECT_EQ(contentsOf(path), (Entries{{"Saved by F2", "one, edited\r\n"},
                                         {"Closed", "two, edited\r\n"},
                                         {"Same", "3\r\n"},
                                         {"Added", "three\r\n"}}));
}

TEST_F(KilledFolderTest, AFolderSavedAfterItsLastEditLeavesNothingToOffer) {
    const std::string path = writeFolder("s.trn", folderWith({{"A", "a\r\n"}, {"B", "b\r\n"}}));
    const std::string directory = killedWhileEditing(path, [&](TFolderDocument& folder) {
        // "b, edited" has no line break: the save adds one, and the text still counts
        // as saved.
        return editAsAnEditorSaves(folder, "A", "a, edited\r\n") &&
               editAsAnEditorSaves(folder, "B", "b, edited") && folder.addTopicWithText("C", "") &&
               folder.renameTopic("A", "Aa") && folder.saveFolder(path, false);
    });
    ASSERT_TRUE(pathExists(directory + "/RECOVERY"));
    EXPECT_TRUE(findRecoveryOffers().empty());
    EXPECT_FALSE(pathExists(directory));
}

TEST_F(KilledFolderTest, AFolderFileThatIsGoneIsRecoveredIntoAnUntitledFolder) {
    const std::string path = writeFolder("g.trn", folderWith({{"A", "a\r\n"}}));
    killedWhileEditing(path, [](TFolderDocument& folder) {
        return editAsAnEditorSaves(folder, "A", "a, edited\r\n");
    });
    ASSERT_EQ(::unlink(path.c_str()), 0);
    std::vector<RecoveryOffer> offers = findRecoveryOffers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].folderGone);
    ASSERT_EQ(offers[0].texts.size(), 1u);
    EXPECT_FALSE(offers[0].texts[0].topicInFolder);

    TFolderDocument untitled;
    ASSERT_TRUE(untitled.openFolderDocument());
    EXPECT_EQ(applyRecovery(untitled, offers[0]), 0);
    EXPECT_TRUE(untitled.untitled());
    EXPECT_TRUE(untitled.modified());
    EXPECT_EQ(contentsOf(untitled), (Entries{{"A", "a, edited\r\n"}}));
    discardRecovery(offers[0]);
}

// Directories planted as a program would leave them, some of them damaged.
class LeftDirectoriesTest : public RecoveryTest {
protected:
    void SetUp() override {
        RecoveryTest::SetUp();
        root = makeScratchDirectory("root");
    }
    std::string plant(const std::string& name, const std::string& owner = "program 99999\n") {
        std::string directory = root + "/" + name;
        EXPECT_EQ(::mkdir(directory.c_str(), 0700), 0);
        writeFile(directory + "/OWNER", owner);
        return directory;
    }
    std::string root;
};

TEST_F(LeftDirectoriesTest, DamageIsListedAndNeverStopsTheOthers) {
    using State = SurvivingText::State;
    const std::string folder =
        writeFolder("f.trn", folderWith({{"Kept", "same\r\n"}, {"E", "e\r\n"}}));
    const std::string head = "TarnFolders recovery record 1\nfolder " + folder + "\n";

    const std::string damaged = plant("NTWORKAA.AAA");
    writeFile(damaged + "/RECOVERY", "garbage");
    writeFile(damaged + "/N0000000", "orphan");

    const std::string files = plant("NTWORKAB.AAA");
    writeFile(files + "/RECOVERY", head +
                                       "text N0000000 Kept\ntext N0000001 E\ntext N0000002 Big\n"
                                       "text N0000003 Dir\ntext N0000004 Gone\ntext N0000005 New\n"
                                       "text N0000006 bad%\nend\n");
    writeFile(files + "/N0000000", "same"); // equal once saved: not listed
    writeFile(files + "/N0000001", "");     // emptied: listed as empty
    writeFile(files + "/N0000002", std::string(40768, 'x'));
    ASSERT_EQ(::mkdir((files + "/N0000003").c_str(), 0700), 0); // cannot be read
    writeFile(files + "/N0000005", "new text");
    writeFile(files + "/N0000009", "not in the record");

    const std::string nothing = plant("NTWORKAC.AAA"); // no record, no files
    const std::string unreadable = plant("NTWORKAD.AAA");
    ASSERT_EQ(::mkdir((unreadable + "/RECOVERY").c_str(), 0700), 0);
    const std::string byTarn = plant("NTWORKAE.AAA", "tarn 99999\n");
    const std::string cutMark = plant("NTWORKAF.AAA", "program 9");
    writeFile(byTarn + "/N0000000", "x");
    writeFile(cutMark + "/N0000000", "x");
    TWorkingDirectory live; // this process's own, alive
    ASSERT_TRUE(live.create(root));
    writeFile(live.path() + "/N0000000", "x");

    std::vector<RecoveryOffer> offers = findRecoveryOffers(root);
    std::map<std::string, const RecoveryOffer*> byDirectory;
    for (const RecoveryOffer& offer : offers)
        byDirectory[offer.directory] = &offer;
    ASSERT_EQ(byDirectory.size(), 3u);

    const RecoveryOffer& first = *byDirectory.at(damaged);
    EXPECT_EQ(first.record, RecoveryRecordReading::State::damaged);
    ASSERT_EQ(first.texts.size(), 1u);
    EXPECT_EQ(first.texts[0].state, State::unrecorded);
    EXPECT_EQ(first.texts[0].size, 6);
    EXPECT_FALSE(first.recoverable());

    const RecoveryOffer& second = *byDirectory.at(files);
    EXPECT_EQ(second.damagedLines, std::vector<std::string>{"text N0000006 bad%"});
    std::vector<std::tuple<std::string, State, bool>> listed;
    for (const SurvivingText& text : second.texts)
        listed.emplace_back(text.topicName, text.state, text.topicInFolder);
    EXPECT_EQ(listed,
              (std::vector<std::tuple<std::string, State, bool>>{{"E", State::empty, true},
                                                                 {"Big", State::tooLarge, false},
                                                                 {"Dir", State::unreadable, false},
                                                                 {"New", State::unsaved, false},
                                                                 {"", State::unrecorded, false}}));
    EXPECT_TRUE(second.recoverable());

    EXPECT_EQ(byDirectory.at(unreadable)->record, RecoveryRecordReading::State::unreadable);

    // Nothing to list: removed. Tarn's, a cut mark and a live one: not this scan's.
    EXPECT_FALSE(pathExists(nothing));
    for (const std::string& kept : {byTarn, cutMark, live.path()})
        EXPECT_TRUE(pathExists(kept + "/N0000000")) << kept;

    // Only the recoverable text is applied; the damaged ones are left alone.
    auto document = open(folder);
    EXPECT_EQ(applyRecovery(*document, second), 0);
    EXPECT_EQ(contentsOf(*document),
              (Entries{{"Kept", "same\r\n"}, {"E", "e\r\n"}, {"New", "new text"}}));
}

} // namespace
} // namespace tarn::test
