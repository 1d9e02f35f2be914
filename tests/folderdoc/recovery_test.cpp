// The recovery record beside the working files, the scan of the directories a program
// left behind, and putting their texts back into a folder.

#include "tests/folderdoc/folderdoc_fixture.h"

#include "folder/recovery.h"
#include "folder/recovery_record.h"
#include "folder/recovery_record_keeper.h"
#include "platform/temp_root.h"
#include "test_environment.h"
#include "tests/folder/document_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Reduces a record to (working file, topic) pairs in record order, so that tests can compare whole
// lists at once. Journals are not part of the result.
Entries entriesOf(const RecoveryRecord& record) {
    Entries entries;
    for (const RecoveryRecordEntry& entry : record.entries)
        entries.emplace_back(entry.workingFile, entry.topicName);
    return entries;
}

TEST(RecoveryRecord, NamesOfAnyBytesComeBackAsTheyWere) {
    RecoveryRecord record;
    record.folderPath = "/home/ann/my notes%/caf\xE9.trn";
    // The name with the nul byte is given its length, 6, because a string built from the bare
    // literal would end at the nul and test only "nul".
    for (std::string name :
         {std::string("Plain"), std::string("two words"), std::string("100% sure"),
          std::string("line\r\nbreak\ttab"), std::string("Caf\xE9 \x80\xFF"),
          std::string("nul\0in", 6), std::string(255, '\xA0')})
        record.entries.push_back({"N000000" + std::to_string(record.entries.size()), name});
    const std::string text = formatRecoveryRecord(record);
    // One item a line, nothing outside printable ASCII.
    for (char c : text)
        EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << int(c);
    // A space becomes %20, the percent sign itself %25 and the byte E9 %E9, while slashes stay
    // readable. Escaping the percent sign is what makes a name such as "100% sure" come back
    // unchanged.
    EXPECT_NE(text.find("folder /home/ann/my%20notes%25/caf%E9.trn\n"), std::string::npos);

    RecoveryRecordReading reading = parseRecoveryRecord(text);
    EXPECT_EQ(reading.state, RecoveryRecordReading::State::ok);
    EXPECT_EQ(reading.record.folderPath, record.folderPath);
    EXPECT_EQ(entriesOf(reading.record), entriesOf(record));

    // An empty path stands for an untitled folder and has to survive the round trip as a whole
    // record, not as damage.
    record.folderPath.clear();
    reading = parseRecoveryRecord(formatRecoveryRecord(record));
    EXPECT_EQ(reading.state, RecoveryRecordReading::State::ok);
    EXPECT_EQ(reading.record.folderPath, "");
}

TEST(RecoveryRecord, DamagedRecordsKeepWhatCanStillBeRead) {
    using State = RecoveryRecordReading::State;
    const std::string head = "TarnFolders recovery record 1\nfolder /f.trn\n";
    // Damage to the record's shape, such as a missing folder line, a relative folder path or no
    // end line, sets the state but lists no line. A line is listed in damagedLines when it cannot
    // be used: an escape without two hex digits, a raw byte outside ASCII, a missing name, or a
    // working file name with a slash, a leading dot or one of the reserved names OWNER and
    // RECOVERY. Lines after "end" are ignored.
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
        // Entries are compared for damaged records too: one bad line must not cost the good ones
        // around it.
        EXPECT_EQ(entriesOf(reading.record), c.entries) << c.name;
        EXPECT_EQ(reading.damagedLines, c.damagedLines) << c.name;
    }
}

using RecoveryTest = FolderDocTest;

// The record follows the document: hand-outs, new, renamed and deleted topics, Save As.
TEST_F(RecoveryTest, TheRecordNamesEachWorkingFileWithItsTopicNow) {
    std::string path = writeFolder("r.trn", folderWith({{"A", "alpha\r\n"}, {"B", "beta\r\n"}}));
    auto folder = open(path);
    // Reads the record from disk on every call, so each check sees what a scan would find if the
    // program died at that moment.
    auto record = [&] {
        RecoveryRecordReading reading = readRecoveryRecord(folder->workingDirectory().path());
        EXPECT_EQ(reading.state, RecoveryRecordReading::State::ok);
        return std::make_pair(reading.record.folderPath, entriesOf(reading.record));
    };
    // Only B is handed out, so A has no line: a topic whose text is still in the folder file needs
    // no recovery.
    ASSERT_TRUE(makeWorkingFile(*folder, "B"));
    EXPECT_EQ(record(), std::make_pair(path, Entries{{"N0000000", "B"}}));
    // A new topic gets a working file at once, since its text exists nowhere else yet.
    ASSERT_TRUE(folder->addTopicWithText("New one", "fresh\r\n"));
    EXPECT_EQ(record(), std::make_pair(path, Entries{{"N0000000", "B"}, {"N0000001", "New one"}}));
    ASSERT_TRUE(folder->renameTopic("B", "Bee"));
    EXPECT_EQ(record(),
              std::make_pair(path, Entries{{"N0000000", "Bee"}, {"N0000001", "New one"}}));
    // The deleted topic's line goes, but its number is not used again: the next topic added below
    // gets N0000002, not N0000000.
    ASSERT_TRUE(folder->deleteTopic("Bee"));
    EXPECT_EQ(record(), std::make_pair(path, Entries{{"N0000001", "New one"}}));
    const std::string other = pathOf("other.trn");
    // Save As changes the folder path in the record, while the working file and its line stay.
    ASSERT_TRUE(folder->saveFolderAsName(other));
    EXPECT_EQ(record(), std::make_pair(other, Entries{{"N0000001", "New one"}}));

    // A batch writes once, at its end.
    {
        // While the batch lives the record on disk stays as it was, although C is already in the
        // folder. The end of this scope writes it.
        TFolderDocument::RecordBatch batch(*folder);
        ASSERT_TRUE(folder->addTopicWithText("C", "c"));
        EXPECT_EQ(record(), std::make_pair(other, Entries{{"N0000001", "New one"}}));
    }
    EXPECT_EQ(record(), std::make_pair(other, Entries{{"N0000001", "New one"}, {"N0000002", "C"}}));

    // Copied first, because closing the document removes the directory.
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
    // The record says "untitled" on a line of its own, so it differs from a record whose folder
    // line was lost.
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
        // The pointer from getenv may become invalid once setenv changes the variable, so the
        // value is copied before that.
        const char* base = std::getenv("TMPDIR");
        savedBase = base ? base : "";
        ::setenv("TMPDIR", makeScratchDirectory("tmp").c_str(), 1);
    }
    void TearDown() override {
        ::setenv("TMPDIR", savedBase.c_str(), 1);
        RecoveryTest::TearDown();
    }
    // The TMPDIR value to put back in TearDown, or empty if there was none.
    std::string savedBase;
};

TEST_F(KilledFolderTest, UnsavedTextsOfAKilledProgramArePutBackUnsaved) {
    const std::string path = writeFolder(
        "k.trn",
        folderWith({{"Saved by F2", "one\r\n"}, {"Closed", "two\r\n"}, {"Same", "3\r\n"}}));
    const std::string before = fileBytes(path);
    // The steps are chained with &&, so the first one that fails ends the editing. "Same" gets a
    // working file whose text equals the folder's, to show that a mere hand-out is not taken for a
    // change.
    const std::string directory = killedWhileEditing(path, [](TFolderDocument& folder) {
        return editAsAnEditorSaves(folder, "Saved by F2", "one, edited") &&
               editAsAnEditorSaves(folder, "Closed", "two, edited\r\n") &&
               makeWorkingFile(folder, "Same") && // handed out, never changed
               folder.addTopicWithText("Added", "three\r\n");
    });
    // The owner mark is still there, so the child really died without tidying up after itself.
    ASSERT_TRUE(pathExists(directory + "/OWNER"));

    // Without an argument the scan looks under the temporary base, which SetUp pointed at an empty
    // directory.
    std::vector<RecoveryOffer> offers = findRecoveryOffers();
    ASSERT_EQ(offers.size(), 1u);
    RecoveryOffer& offer = offers[0];
    EXPECT_EQ(offer.directory, directory);
    EXPECT_EQ(offer.folderPath, path);
    EXPECT_FALSE(offer.folderGone);
    // Topic name, size in bytes and whether the folder has the topic. "one, edited" is 11 bytes,
    // "two, edited" with CR LF 13 and "three" with CR LF 7. "Same" does not appear, because its
    // working file matches the folder. "Added" was never saved, so the folder does not know it.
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
    // Recovered topics keep their place, and the one unknown to the folder goes to the end. "one,
    // edited" still has no line break here, since that is added by a save and not by the recovery.
    EXPECT_EQ(contentsOf(*folder), (Entries{{"Saved by F2", "one, edited"},
                                            {"Closed", "two, edited\r\n"},
                                            {"Same", "3\r\n"},
                                            {"Added", "three\r\n"}}));
    // The texts live in the folder's own new working files, named in its own record.
    const std::string own = folder->workingDirectory().path() + "/";
    // If a topic still pointed into the dead program's directory, discarding the offer below would
    // take its text away.
    for (const char* topic : {"Saved by F2", "Closed", "Added"})
        EXPECT_TRUE(folder->topics().infoOf(topic)->textStoreName().starts_with(own)) << topic;
    // One line for each recovered text; "Same" was not applied and so has no working file here.
    EXPECT_EQ(readRecoveryRecord(folder->workingDirectory().path()).record.entries.size(), 3u);
    EXPECT_EQ(fileBytes(path), before); // nothing reaches the file without a save

    // Discarded before the save on purpose: the save must succeed from the folder's own working
    // files alone.
    discardRecovery(offer);
    EXPECT_FALSE(pathExists(directory));
    ASSERT_TRUE(folder->saveFolder(path, true));
    folder.reset();
    // The save has now given "one, edited" its closing CR LF.
    EXPECT_EQ(contentsOf(path), (Entries{{"Saved by F2", "one, edited\r\n"},
                                         {"Closed", "two, edited\r\n"},
                                         {"Same", "3\r\n"},
                                         {"Added", "three\r\n"}}));
}

TEST_F(KilledFolderTest, AFolderSavedAfterItsLastEditLeavesNothingToOffer) {
    const std::string path = writeFolder("s.trn", folderWith({{"A", "a\r\n"}, {"B", "b\r\n"}}));
    // The rename is part of the edit so that the scan has to match the record's new name "Aa" with
    // the saved folder. "C" is a new topic with an empty text, which is saved like the others.
    const std::string directory = killedWhileEditing(path, [&](TFolderDocument& folder) {
        // "b, edited" has no line break: the save adds one, and the text still counts
        // as saved.
        return editAsAnEditorSaves(folder, "A", "a, edited\r\n") &&
               editAsAnEditorSaves(folder, "B", "b, edited") && folder.addTopicWithText("C", "") &&
               folder.renameTopic("A", "Aa") && folder.saveFolder(path, false);
    });
    // Shows that there was a record to judge, so the empty result of the scan means the texts were
    // compared and found saved.
    ASSERT_TRUE(pathExists(directory + "/RECOVERY"));
    EXPECT_TRUE(findRecoveryOffers().empty());
    // The scan itself removes a directory that has nothing to offer; no discard is called here.
    EXPECT_FALSE(pathExists(directory));
}

TEST_F(KilledFolderTest, AFolderFileThatIsGoneIsRecoveredIntoAnUntitledFolder) {
    const std::string path = writeFolder("g.trn", folderWith({{"A", "a\r\n"}}));
    killedWhileEditing(path, [](TFolderDocument& folder) {
        return editAsAnEditorSaves(folder, "A", "a, edited\r\n");
    });
    // Removed only after the child is dead, so the record still names a folder path that no longer
    // leads anywhere.
    ASSERT_EQ(::unlink(path.c_str()), 0);
    std::vector<RecoveryOffer> offers = findRecoveryOffers();
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_TRUE(offers[0].folderGone);
    ASSERT_EQ(offers[0].texts.size(), 1u);
    // With the folder file gone there is no topic to match, so even "A" counts as not in the
    // folder.
    EXPECT_FALSE(offers[0].texts[0].topicInFolder);

    TFolderDocument untitled;
    ASSERT_TRUE(untitled.openFolderDocument());
    EXPECT_EQ(applyRecovery(untitled, offers[0]), 0);
    // The recovery fills in the texts but does not give the document the lost file's name, so the
    // user has to choose one when saving.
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
        // Handed to findRecoveryOffers by the tests, so the scan sees the planted directories and
        // leaves the real temporary base alone.
        root = makeScratchDirectory("root");
    }
    // Makes a directory with just an owner mark and returns its path; tests add the record and the
    // files. The scan goes by the mark: it has to begin with "program" and be complete with its
    // line break, or the directory is passed over.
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

    // The record cannot be read, so nothing tells which topic N0000000 belonged to. It is listed
    // as unrecorded, but there is no name to recover it under.
    const std::string damaged = plant("NTWORKAA.AAA");
    writeFile(damaged + "/RECOVERY", "garbage");
    writeFile(damaged + "/N0000000", "orphan");

    const std::string files = plant("NTWORKAB.AAA");
    // One record with a case for each outcome. "Gone" has a line but gets no file below, N0000006
    // has a broken escape, and N0000009 is a file without a line.
    writeFile(files + "/RECOVERY", head +
                                       "text N0000000 Kept\ntext N0000001 E\ntext N0000002 Big\n"
                                       "text N0000003 Dir\ntext N0000004 Gone\ntext N0000005 New\n"
                                       "text N0000006 bad%\nend\n");
    writeFile(files + "/N0000000", "same"); // equal once saved: not listed
    writeFile(files + "/N0000001", "");     // emptied: listed as empty
    // Expected to be above the largest text a topic can take, so it is listed as too large and not
    // cut to fit.
    writeFile(files + "/N0000002", std::string(40768, 'x'));
    ASSERT_EQ(::mkdir((files + "/N0000003").c_str(), 0700), 0); // cannot be read
    writeFile(files + "/N0000005", "new text");
    writeFile(files + "/N0000009", "not in the record");

    const std::string nothing = plant("NTWORKAC.AAA"); // no record, no files
    const std::string unreadable = plant("NTWORKAD.AAA");
    // A directory in place of the record makes it unreadable, which is not the same as damaged.
    // Unlike the directory above without a record, this one is kept and offered, since its
    // contents are unknown.
    ASSERT_EQ(::mkdir((unreadable + "/RECOVERY").c_str(), 0700), 0);
    const std::string byTarn = plant("NTWORKAE.AAA", "tarn 99999\n");
    // The mark has no line break, so it may have been cut while being written and the 9 may be
    // just the start of a longer number.
    const std::string cutMark = plant("NTWORKAF.AAA", "program 9");
    writeFile(byTarn + "/N0000000", "x");
    writeFile(cutMark + "/N0000000", "x");
    TWorkingDirectory live; // this process's own, alive
    ASSERT_TRUE(live.create(root));
    writeFile(live.path() + "/N0000000", "x");

    std::vector<RecoveryOffer> offers = findRecoveryOffers(root);
    // Looked up by directory, so the test does not depend on the order of the scan. The pointers
    // stay valid as long as the offers vector is not changed.
    std::map<std::string, const RecoveryOffer*> byDirectory;
    for (const RecoveryOffer& offer : offers)
        byDirectory[offer.directory] = &offer;
    // The three are the damaged, the mixed and the unreadable directory.
    ASSERT_EQ(byDirectory.size(), 3u);

    const RecoveryOffer& first = *byDirectory.at(damaged);
    EXPECT_EQ(first.record, RecoveryRecordReading::State::damaged);
    ASSERT_EQ(first.texts.size(), 1u);
    EXPECT_EQ(first.texts[0].state, State::unrecorded);
    // The six bytes of "orphan".
    EXPECT_EQ(first.texts[0].size, 6);
    EXPECT_FALSE(first.recoverable());

    const RecoveryOffer& second = *byDirectory.at(files);
    EXPECT_EQ(second.damagedLines, std::vector<std::string>{"text N0000006 bad%"});
    std::vector<std::tuple<std::string, State, bool>> listed;
    for (const SurvivingText& text : second.texts)
        listed.emplace_back(text.topicName, text.state, text.topicInFolder);
    // Texts come in the order of the record, and files without a line follow with an empty name.
    // "Kept" is left out as unchanged and "Gone" because it has no file. Only E is a topic of the
    // folder, so only it has true.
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
    // The result is 0 although the offer also lists texts that cannot be applied: those are
    // skipped and do not count against it.
    EXPECT_EQ(applyRecovery(*document, second), 0);
    // E keeps its old text. An emptied working file may come from a write cut short, so it must
    // not wipe out a topic that has text.
    EXPECT_EQ(contentsOf(*document),
              (Entries{{"Kept", "same\r\n"}, {"E", "e\r\n"}, {"New", "new text"}}));
}

// ---- Journals of the editors' unsaved texts ----

TEST(RecoveryRecord, JournalLinesComeBackAsWritten) {
    using Kind = JournalSubject::Kind;
    RecoveryRecord record;
    record.folderPath = "/f.trn";
    // The fields are the journal file, its subject, the start and end of the selection and the
    // time of writing. The time is too large for 32 bits, so a parser that narrowed it would fail
    // here.
    record.journals.push_back({"J0000000", {Kind::topic, "Caf\xE9 list"}, 3, 9, 1766656000123});
    RecoveryRecordReading reading = parseRecoveryRecord(formatRecoveryRecord(record));
    ASSERT_EQ(reading.state, RecoveryRecordReading::State::ok);
    ASSERT_EQ(reading.record.journals.size(), 1u);
    const JournalEntry& journal = reading.record.journals[0];
    EXPECT_EQ(journal.journalFile, "J0000000");
    EXPECT_EQ(journal.subject, (JournalSubject{Kind::topic, "Caf\xE9 list"}));
    EXPECT_EQ(journal.selectionStart, 3);
    EXPECT_EQ(journal.selectionEnd, 9);
    EXPECT_EQ(journal.writtenAt, 1766656000123);

    RecoveryRecord files;
    // A record for text files has no folder, so its journals belong to a file path or to an
    // untitled text and not to a topic.
    files.textFiles = true;
    files.journals.push_back({"J0000001", {Kind::file, "/home/ann/a b.txt"}, 0, 0, 1});
    files.journals.push_back({"J0000002", {Kind::untitledFile, ""}, 0, 0, 2});
    reading = parseRecoveryRecord(formatRecoveryRecord(files));
    ASSERT_EQ(reading.state, RecoveryRecordReading::State::ok);
    EXPECT_TRUE(reading.record.textFiles);
    ASSERT_EQ(reading.record.journals.size(), 2u);
    EXPECT_EQ(reading.record.journals[0].subject.name, "/home/ann/a b.txt");
    // The untitled journal has an empty name, so the kind has to come back from the record itself.
    EXPECT_EQ(reading.record.journals[1].subject.kind, Kind::untitledFile);

    // Lines that do not fit the directory's kind or are cut are damaged, the rest counts.
    for (std::string line : {"journal J0000000 file /a.txt 0 0 1", // a file in a folder's
                             "journal J0000000 topic A 0 0", "journal ../x topic A 0 0 1",
                             "journal J0000000 topic A -1 0 1", "journal J0000000 topic A 0 0 x"}) {
        // The bad line is put in front of a good text line to show that reading goes on after it.
        // The cases are a wrong kind, a missing number, a path that leads out of the directory, a
        // negative selection and a time that is not a number.
        reading = parseRecoveryRecord("TarnFolders recovery record 1\nfolder /f.trn\n" + line +
                                      "\ntext N0000000 B\nend\n");
        EXPECT_EQ(reading.damagedLines, std::vector<std::string>{line});
        EXPECT_EQ(entriesOf(reading.record), (Entries{{"N0000000", "B"}})) << line;
    }
}

TEST_F(RecoveryTest, TheKeeperWritesQueuedJournalsAndRemovesKeptOnes) {
    using Kind = JournalSubject::Kind;
    TWorkingDirectory directory;
    ASSERT_TRUE(directory.create(makeScratchDirectory("root")));
    // Held as an editor holds it: the keeper outlives its directory.
    const std::shared_ptr<TRecoveryRecordKeeper> held = directory.keeper();
    TRecoveryRecordKeeper& keeper = *held;
    keeper.setFolder("/f.trn");
    // Reserves a name for the journal and ties it to the topic; the file appears only when a text
    // is written.
    const std::string first = keeper.newJournal({Kind::topic, "A"});
    const std::string second = keeper.newJournal({Kind::topic, "B"});
    EXPECT_NE(first, second);
    EXPECT_FALSE(pathExists(directory.path() + "/" + first)); // nothing until written

    // A text queued again before it is written replaces the first one: one write.
    keeper.queueJournal(first, "typed", 1, 3);
    keeper.queueJournal(first, "typed more", 2, 4);
    scheduleJournalWrite(directory.keeper());
    // The scheduled write need not be finished when the call above returns, so the file may be
    // examined only after this wait.
    waitForJournalWrites();
    EXPECT_EQ(fileBytes(directory.path() + "/" + first), "typed more");
    EXPECT_EQ(keeper.journalWrites(), 1u);
    RecoveryRecordReading reading = readRecoveryRecord(directory.path());
    // The second journal has a name but no text yet, so it has no line in the record.
    ASSERT_EQ(reading.record.journals.size(), 1u);
    EXPECT_EQ(reading.record.journals[0].subject, (JournalSubject{Kind::topic, "A"}));
    // The selection is from the later call, 2 to 4, so text and selection are replaced together.
    EXPECT_EQ(reading.record.journals[0].selectionEnd, 4);
    EXPECT_GT(reading.record.journals[0].writtenAt, 0);

    // The journal follows its topic's new name.
    keeper.renameTopic("A", "Aa");
    // No write was asked for here: a rename alone brings the record on disk up to date.
    EXPECT_EQ(readRecoveryRecord(directory.path()).record.journals[0].subject.name, "Aa");

    // Removed: the file and its line go; a text queued and removed is never written.
    keeper.queueJournal(second, "never", 0, 0);
    keeper.removeJournal(second);
    keeper.removeJournal(first);
    // Written directly on this thread, so no wait is needed before the checks. The text queued for
    // the second journal must have been dropped by its removal.
    keeper.writeQueued();
    EXPECT_FALSE(pathExists(directory.path() + "/" + first));
    EXPECT_FALSE(pathExists(directory.path() + "/" + second));
    EXPECT_TRUE(readRecoveryRecord(directory.path()).record.journals.empty());

    // Once the directory is closed, nothing more is written into it.
    const std::string path = directory.path();
    // Queued right before the directory goes. The keeper outlives the directory through the shared
    // pointer, and its write must neither fail the program nor make the directory again.
    keeper.queueJournal(first, "late", 0, 0);
    directory.remove();
    keeper.writeQueued();
    EXPECT_FALSE(pathExists(path));
}

// Sets the time of the file's last change to seconds ago.
void changedAgo(const std::string& path, int seconds) {
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    // A whole number of seconds back, which tells two files apart even where the file system
    // stores coarse times.
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    // Sets the access time and the modification time together. The call names them in that order,
    // and the array holds the same value twice.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST_F(LeftDirectoriesTest, EachTopicOffersItsNewestTextAndNewTopicsComeBackEvenEmpty) {
    const std::string folder = writeFolder(
        "f.trn", folderWith({{"Kept", "k\r\n"}, {"Typed", "t\r\n"}, {"Older", "o\r\n"}}));
    const std::string left = plant("NTWORKAA.AAA");
    // The record gives each topic a different mix: "Kept" and "Older" have a kept text and a
    // journal, "Flooring" has just an empty kept text, and "Typed" just a journal.
    writeFile(left + "/RECOVERY", "TarnFolders recovery record 1\nfolder " + folder +
                                      "\ntext N0000000 Kept\ntext N0000001 Older\n"
                                      "text N0000002 Flooring\n"
                                      "journal J0000000 topic Typed 2 4 1\n"
                                      "journal J0000001 topic Kept 5 6 1\n"
                                      "journal J0000002 topic Older 0 0 1\nend\n");
    writeFile(left + "/N0000000", "kept by F2");
    // Makes the kept text a minute older than its journal, so the journal wins. For "Older" below
    // it is the journal that is set back, so the kept text wins there.
    changedAgo(left + "/N0000000", 60);
    writeFile(left + "/J0000001", "kept by F2\nand typed"); // newer than the kept text
    writeFile(left + "/N0000001", "older kept");
    writeFile(left + "/J0000002", "stale journal"); // kept with F2 after it was written
    changedAgo(left + "/J0000002", 60);
    writeFile(left + "/N0000002", ""); // a new topic, nothing typed yet
    writeFile(left + "/J0000000", "t typed");

    // Shared by both rounds of the test. The size is checked again with ASSERT after each call,
    // because the code that follows uses offers[0].
    auto scan = [&] {
        std::vector<RecoveryOffer> offers = findRecoveryOffers(root);
        EXPECT_EQ(offers.size(), 1u);
        return offers;
    };
    std::vector<RecoveryOffer> offers = scan();
    ASSERT_EQ(offers.size(), 1u);
    // Topic name, whether there is a kept text, whether there is a journal, and where the
    // selection starts.
    std::vector<std::tuple<std::string, bool, bool, int>> listed;
    for (const SurvivingText& text : offers[0].texts) {
        EXPECT_TRUE(text.recoverable()) << text.topicName;
        listed.emplace_back(text.topicName, text.workingFileText, !text.journalFile.empty(),
                            text.selectionStart);
    }
    // Topics with a kept text come first in record order, then those with only a journal, so
    // "Typed" is last although its journal line is the first. "Older" has no journal left and its
    // selection is 0, because the stale one was dropped.
    EXPECT_EQ(listed,
              (std::vector<std::tuple<std::string, bool, bool, int>>{{"Kept", true, true, 5},
                                                                     {"Older", true, false, 0},
                                                                     {"Flooring", true, false, 0},
                                                                     {"Typed", false, true, 2}}));
    // An empty text is worth recovering here because the topic itself would otherwise be lost. For
    // a topic the folder already has, an empty file is not applied.
    EXPECT_EQ(survivingTextNote(offers[0].texts[2]), "new topic");
    EXPECT_TRUE(offers[0].whollyRecoverable());

    // The program: kept texts into the topics, the editors' texts to their editors.
    std::vector<std::tuple<std::string, std::string, int, int>> restored;
    {
        // The document lives only in this scope: it holds the folder file's lock, and the second
        // round has to open the same file again.
        auto document = open(folder);
        // With a callback, journals go to it with the topic name and the text, and only the kept
        // texts are put into the folder. Returning true tells the recovery that the editor took
        // the text.
        EXPECT_EQ(applyRecovery(*document, offers[0],
                                [&](const SurvivingText& text, const std::string& name,
                                    const std::string& utf8) {
                                    restored.emplace_back(name, utf8, text.selectionStart,
                                                          text.selectionEnd);
                                    return true;
                                }),
                  0);
        // "Typed" keeps the folder's text, since its newer one went to the editor alone. "Kept"
        // gets what was kept, without the later typing.
        EXPECT_EQ(contentsOf(*document), (Entries{{"Kept", "kept by F2"},
                                                  {"Typed", "t\r\n"},
                                                  {"Older", "older kept"},
                                                  {"Flooring", ""}}));
    }
    EXPECT_EQ(restored, (std::vector<std::tuple<std::string, std::string, int, int>>{
                            {"Kept", "kept by F2\nand typed", 5, 6}, {"Typed", "t typed", 2, 4}}));

    // tarn, without editors: the newest text becomes the topic's text.
    offers[0].claim.close();
    // The directory can be found again because its claim was closed just before and nothing was
    // discarded; while an offer holds its claim, a scan passes the directory over.
    offers = scan();
    ASSERT_EQ(offers.size(), 1u);
    auto document = open(folder);
    EXPECT_EQ(applyRecovery(*document, offers[0]), 0);
    // Without editors the journal of "Kept" replaces its kept text, and the journal's plain LF
    // becomes the CR LF that topics use. "Older" still gets the kept text, as its journal is
    // stale.
    EXPECT_EQ(contentsOf(*document), (Entries{{"Kept", "kept by F2\r\nand typed"},
                                              {"Typed", "t typed"},
                                              {"Older", "older kept"},
                                              {"Flooring", ""}}));
    discardRecovery(offers[0]);
    EXPECT_FALSE(pathExists(left));
}

TEST_F(LeftDirectoriesTest, RecordedNamesGoThroughTheTopicNameCheck) {
    const std::string folder = writeFolder("f.trn", folderWith({{"A", "a\r\n"}}));
    const std::string left = plant("NTWORKAA.AAA");
    const std::string tooLong(300, 'x');
    // Names that are well-formed in the record but not usable as topic names: one too long, one
    // with a nul byte and one made up of control characters. "Good" and "A" pass unchanged.
    writeFile(left + "/RECOVERY", "TarnFolders recovery record 1\nfolder " + folder +
                                      "\ntext N0000000 " + tooLong +
                                      "\ntext N0000001 nul%00name\ntext N0000002 Good\n"
                                      "text N0000003 %01%02\ntext N0000004 A\nend\n");
    for (const char* file : {"N0000000", "N0000001", "N0000002", "N0000003", "N0000004"})
        writeFile(left + "/" + file, std::string("text of ") + file);
    std::vector<RecoveryOffer> offers = findRecoveryOffers(root);
    ASSERT_EQ(offers.size(), 1u);
    std::vector<std::string> names;
    for (const SurvivingText& text : offers[0].texts)
        names.push_back(text.nameInFolder());
    // The 300 characters are cut to 247, the nul byte becomes a space, and a name with nothing
    // usable left gets a substitute.
    EXPECT_EQ(names, (std::vector<std::string>{std::string(247, 'x'), "nul name", "Good",
                                               "Recovered topic", "A"}));
    // The user is told when a text comes back under a name other than the recorded one.
    EXPECT_NE(survivingTextNote(offers[0].texts[1]).find("recovered as \"nul name\""),
              std::string::npos);

    // Everything comes back, and the folder can be saved with it.
    auto document = open(folder);
    EXPECT_EQ(applyRecovery(*document, offers[0]), 0);
    ASSERT_TRUE(document->saveFolder(folder, false));
    document.reset();
    // Four new topics join the existing "A", whose recovered text replaces the old one and adds no
    // second "A".
    EXPECT_EQ(contentsOf(folder).size(), 5u);
    discardRecovery(offers[0]);
}

// An empty working file from a first keep cut short holds nothing: removed, no question.
TEST_F(LeftDirectoriesTest, AnOfferWithNothingRecoverableIsRemovedWithoutAsking) {
    const std::string folder = writeFolder("f.trn", folderWith({{"A", "a\r\n"}}));
    const std::string left = plant("NTWORKAA.AAA");
    writeFile(left + "/RECOVERY",
              "TarnFolders recovery record 1\nfolder " + folder + "\ntext N0000000 A\nend\n");
    // "A" is in the folder with a text, so an empty working file for it offers nothing. Had the
    // topic been new, the same empty file would have been offered.
    writeFile(left + "/N0000000", "");
    writeFile(left + "/N0000001", ""); // made, never named, never written
    // A journal still under its ".new" name was never finished, so it does not count as a text
    // either.
    writeFile(left + "/J0000000.new", "half a journal");
    EXPECT_TRUE(findRecoveryOffers(root).empty());
    EXPECT_FALSE(pathExists(left));
}

TEST_F(LeftDirectoriesTest, TextFileEditorsTextsAreOfferedForTheirFilesAndNeverWritten) {
    const std::string changed = pathOf("changed.txt");
    const std::string same = pathOf("same.txt");
    // Never created, so its journal holds the only copy of the text.
    const std::string gone = pathOf("gone.txt");
    writeFile(changed, "on disk\n");
    writeFile(same, "as typed");
    const std::string left = plant("NTWORKAA.AAA");
    // The line "files" takes the place of the folder line, and an untitled text has "-" where the
    // others have a path.
    writeFile(left + "/RECOVERY", "TarnFolders recovery record 1\nfiles\n"
                                  "journal J0000000 file " +
                                      changed +
                                      " 3 3 1\n"
                                      "journal J0000001 file " +
                                      same +
                                      " 0 0 1\n"
                                      "journal J0000002 untitled - 1 2 1\n"
                                      "journal J0000003 file " +
                                      gone + " 0 0 1\nend\n");
    writeFile(left + "/J0000000", "on disk\ntyped");
    // The same bytes as the file on disk, so there is nothing unsaved and this journal should not
    // be listed.
    writeFile(left + "/J0000001", "as typed");
    writeFile(left + "/J0000002", "draft");
    writeFile(left + "/J0000003", "lost file");
    std::vector<RecoveryOffer> offers = findRecoveryOffers(root);
    ASSERT_EQ(offers.size(), 1u);
    RecoveryOffer& offer = offers[0];
    EXPECT_TRUE(offer.textFiles);
    EXPECT_EQ(recoveryFolderLabel(offer), "Text files");
    std::vector<std::pair<std::string, std::string>> listed;
    for (const SurvivingText& text : offer.texts)
        listed.emplace_back(survivingTextLabel(text), survivingTextNote(text));
    // Three of the four journals are listed, in record order. A lost file is still offered, with a
    // note, because its text can go into an editor.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {changed, "unsaved text"},
                          {"Untitled text file", "unsaved text"},
                          {gone, "unsaved text; the file is gone"}}));

    std::vector<std::tuple<std::string, std::string, int>> restored;
    // Each text goes to the callback with the path it belongs to, which is empty for the untitled
    // one. The recovery itself writes no file, so the user decides in the editor whether to save.
    EXPECT_EQ(applyTextFileRecovery(
                  offer,
                  [&](const SurvivingText& text, const std::string& path, const std::string& utf8) {
                      restored.emplace_back(path, utf8, text.selectionEnd);
                      return true;
                  }),
              0);
    EXPECT_EQ(restored,
              (std::vector<std::tuple<std::string, std::string, int>>{
                  {changed, "on disk\ntyped", 3}, {"", "draft", 2}, {gone, "lost file", 0}}));
    // The journal text differs from the disk, so an unchanged file proves that it went to the
    // callback only.
    EXPECT_EQ(fileBytes(changed), "on disk\n");
    EXPECT_FALSE(pathExists(gone));
    // The unlisted journal does not count against this, since its text is already on disk.
    EXPECT_TRUE(offer.whollyRecoverable());
}

// Someone removes the working directory while the folder is open: it is made again, and
// a kept text whose working file is gone is saved from the folder file, with a message.
TEST_F(RecoveryTest, ARemovedWorkingDirectoryIsMadeAgainAndTheSaveGoesOn) {
    const std::string path = writeFolder("w.trn", folderWith({{"A", "a\r\n"}, {"B", "b\r\n"}}));
    auto folder = open(path);
    // After this "A" has a kept text in the working directory and an older one in the folder file.
    // "New" has its text in the working directory alone, and "B" has no working file.
    ASSERT_TRUE(editAsAnEditorSaves(*folder, "A", "a, kept\r\n"));
    ASSERT_TRUE(folder->addTopicWithText("New", "n\r\n"));
    const std::string working = folder->workingDirectory().path();
    removeWorkingDirectoryAt(working);
    ASSERT_FALSE(pathExists(working));

    // Needs a working file, which is what makes the document notice the loss and create the
    // directory again under the same path.
    ASSERT_TRUE(folder->addTopicWithText("After", "x\r\n"));
    EXPECT_TRUE(pathExists(working + "/OWNER"));
    // The new directory needs its owner mark and record too, or a later scan could not offer its
    // texts.
    EXPECT_EQ(readRecoveryRecord(working).state, RecoveryRecordReading::State::ok);

    // One message for each lost text. "B" was never handed out and "After" was added later, so
    // neither is reported.
    expectError("\"A\" was lost outside TarnFolders");
    expectError("\"New\" was lost outside TarnFolders");
    ASSERT_TRUE(folder->saveFolder(path, false));
    folder.reset();
    // "A" falls back to the text in the folder file. "New" had never been saved, so it stays as a
    // topic with an empty text and is not dropped.
    EXPECT_EQ(contentsOf(path),
              (Entries{{"A", "a\r\n"}, {"B", "b\r\n"}, {"New", ""}, {"After", "x\r\n"}}));
}

} // namespace
} // namespace tarn::test
