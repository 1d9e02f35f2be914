/*
 * Checks reading, writing and rescanning of folder files against bytes made by a separate builder.
 * A test fills a FolderFileDescription, buildFolderFile turns it into bytes, ReadFolder reads
 * them, and the test compares the folder, its texts and the recorded message numbers; the write
 * tests then turn the folder back into bytes and compare again. Topics hold places in the open
 * file, so the descriptor has to stay open for as long as texts are read through it. A MessageLog
 * exists before each read, because it answers the questions the reader asks and records the
 * messages.
 */
#include "folder/folder_file.h"
#include "tests/folder/folder_builder.h"
#include "tests/folder/folder_file_test_support.h"
#include "tests/folder/message_log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>

namespace tarn {
namespace {

using namespace test;

// Starts from the default record and overwrites only the listed words: {{8, 2}, {0, 1}} sets word
// 8 to 2 and word 0 to 1. The first number of each pair is used directly as an index, so it must
// stay below 18, the number of words in a record.
RecordWords wordsWith(std::initializer_list<std::pair<int, std::uint16_t>> changes) {
    RecordWords w = defaultRecordWords();
    for (auto [n, v] : changes)
        w[std::size_t(n)] = v;
    return w;
}

// A folder with a spread of what topics hold: an empty text, non-ASCII and long names,
// a customised record.
FolderFileDescription sampleFolder(std::uint16_t version = 9049) {
    FolderFileDescription d;
    d.version = version;
    d.saveCounter = 41;
    d.setHeaderWord(headerAt::userOrder, 1)
        .setHeaderText(headerAt::folderTitle, 41, "Caf\xE9 notes")
        .setHeaderWord(headerAt::windowRect, 12)
        .setHeaderWord(headerAt::tabSize, 4);
    // Word 8 is the topic's position in user order. It runs 0, 1, 2, 3 in the order the topics are
    // added, because the tests compare list entry i with d.topics[i]; a new topic here needs the
    // next position and a name that sorts last.
    d.addTopic("Budget", "Rent\r\nFood\r\n", wordsWith({{8, 0}, {2, 40}, {4, 300}, {15, 1}}));
    d.addTopic("Empty", "", wordsWith({{8, 1}}));
    d.addTopic("R\xE9sum\xE9 \x80 \x9C", "Caf\xE9\r\n", wordsWith({{8, 2}, {0, 1}}));
    // In name order as well, so that the list keeps this order in both order modes.
    d.addTopic(std::string(255, 'Z'), "long\r\n", wordsWith({{8, 3}, {16, 7}, {17, 9}}));
    return d;
}

TEST(FolderFileRead, ReadsNamesRecordsAndTextPlaces) {
    // The builder fills this with the offset at which it put each text, which gives the test a
    // source for textStart that does not depend on the reader.
    FolderFileLayout layout;
    const std::string bytes = buildFolderFile(sampleFolder(), &layout);
    MessageLog log;
    ReadFolder read(bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(log.requests().empty());
    TFolderData& f = *read.folder;
    EXPECT_EQ(f.saveCounter, 41);
    EXPECT_EQ(f.header.folderTitle.str(), "Caf\xE9 notes");
    EXPECT_EQ(f.header.windowRect.x, 12);
    EXPECT_TRUE(f.topics.userOrder());
    EXPECT_FALSE(f.modified);
    EXPECT_FALSE(f.converted);
    ASSERT_EQ(f.topics.listCount(), 4);
    const FolderFileDescription d = sampleFolder();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TopicDescription& t = d.topics[std::size_t(i)];
        EXPECT_EQ(f.topics.keyAt(i)->name(), t.name);
        for (int w = 0; w < 18; ++w)
            EXPECT_EQ(f.topics.recordAt(i)->word(w), t.words[std::size_t(w)]) << "word " << w;
        // textEnd is the offset of the last byte, not one past it. The 12 bytes of
        // "Rent\r\nFood\r\n" starting at s end at s + 11, and the empty text of the second topic
        // ends at its start minus 1.
        const TFileSpec& info = *f.topics.infoAt(i);
        EXPECT_TRUE(info.textStoreName().empty());
        EXPECT_EQ(info.textStart, std::int32_t(layout.textStarts[std::size_t(i)]));
        EXPECT_EQ(info.textEnd, info.textStart + std::int32_t(t.text.size()) - 1);
        EXPECT_EQ(read.textAt(i), t.text);
    }
}

// One version word with the answer given to any question and the state expected after the read.
// The two flags are separate because they differ for 9046, which is converted but not marked as
// modified.
struct VersionCase {
    std::uint16_t version;
    int answer;
    bool ok;
    std::vector<int> messages;
    bool converted;
    bool modified;
};

// Covers both sides of each boundary in the version check. 9047 and 9049 are read silently, while
// 9046 and 9048 are read only after a yes to message 74. 9050 to 9144 count as later versions and
// give 120; 9045 and below, and 9145 and above, give 75.
TEST(FolderFileRead, VersionWord) {
    const VersionCase cases[] = {
        {9049, answerYes, true, {}, false, false},
        {9047, answerYes, true, {}, false, false},
        {9048, answerYes, true, {74}, true, true},
        {9048, answerNo, false, {74}, false, false},
        {9048, answerCancel, false, {74}, false, false},
        {9046, answerYes, true, {74}, true, false},
        {9046, answerNo, false, {74}, false, false},
        {9050, answerYes, false, {120}, false, false},
        {9100, answerYes, false, {120}, false, false},
        {9144, answerYes, false, {120}, false, false},
        {9145, answerYes, false, {75}, false, false},
        {9045, answerYes, false, {75}, false, false},
        {0, answerYes, false, {75}, false, false},
        {0xFFFF, answerYes, false, {75}, false, false},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.version);
        FolderFileDescription d = sampleFolder(c.version);
        MessageLog log(c.answer);
        ReadFolder read(buildFolderFile(d));
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(log.numbers(), c.messages);
        // The flags are compared after refused reads too: answering no or cancel must leave the
        // folder neither converted nor modified.
        EXPECT_EQ(read.folder->converted, c.converted);
        EXPECT_EQ(read.folder->modified, c.modified);
        if (c.ok) {
            EXPECT_EQ(read.folder->topics.count(), 4u);
        }
    }
    // The later-version message names the file and the program twice.
    MessageLog log;
    // Exactly one message is expected here, so the body and resource checks below can use index 0.
    ReadFolder read(buildFolderFile(sampleFolder(9100)));
    ASSERT_EQ(log.requests().size(), 1u);
    EXPECT_NE(log.body(0).find(fixtureName), std::string::npos);
    EXPECT_NE(log.body(0).find("'TarnFolders' program"), std::string::npos);
    EXPECT_EQ(log.requests()[0].resource, "ERRORMSG");
}

// Separates files that end too early from files that just hold no more topics. Fewer than two
// bytes give no version word and so message 75; a known version with less than the full 838 bytes
// before the topics gives 76. Once the topics have begun, a zero name length or a single leftover
// byte, too short for a length word, ends the reading without a message.
TEST(FolderFileRead, EmptyAndShortFiles) {
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        std::vector<int> messages;
    } cases[] = {
        {"no bytes", "", false, {75}},
        {"one byte", std::string("\x59", 1), false, {75}},
        {"version only", std::string("\x59\x23", 2), false, {76}},
        {"header cut short", buildFolderFile(FolderFileDescription()).substr(0, 837), false, {76}},
        {"exactly 838 bytes", buildFolderFile(FolderFileDescription()), true, {}},
        {"9046 with no topics",
         buildFolderFile([] {
             FolderFileDescription d;
             d.version = 9046;
             return d;
         }()),
         true,
         {74}},
        {"a zero name length ends the topics",
         buildFolderFile([] {
             FolderFileDescription d;
             d.addTopic("One", "1\r\n");
             d.trailer = std::string("\0\0garbage", 9);
             return d;
         }()),
         true,
         {}},
        {"one stray byte at the end",
         buildFolderFile([] {
             FolderFileDescription d;
             d.addTopic("One", "1\r\n");
             d.trailer = "\x1A";
             return d;
         }()),
         true,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageLog log;
        ReadFolder read(c.bytes);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(log.numbers(), c.messages);
    }
}

// A damaged topic must fail the whole read with message 76 and nothing else, even though the topic
// before it is sound. The accepted cases sit exactly on the limits: a name of 255 bytes and a text
// of 40,767 bytes.
TEST(FolderFileRead, DamagedTopicRecords) {
    // Puts a valid topic before the one under test, so that the damage is met after reading has
    // already succeeded once. The trailer is added as raw bytes behind the last topic.
    auto withTopic = [](std::string name, std::string text, std::string trailer = {}) {
        FolderFileDescription d;
        d.addTopic("First", "ok\r\n");
        d.addTopic(std::move(name), std::move(text));
        d.trailer = std::move(trailer);
        return buildFolderFile(d);
    };
    std::string cutInName = withTopic("Second", "x\r\n");
    cutInName.resize(cutInName.size() - 50 + 5); // inside the second name's record
    // With an empty text, the topic's length word is the last two bytes of the file, low byte
    // first, so the two assignments below replace exactly that word.
    std::string lengthTooBig = withTopic("Second", "");
    lengthTooBig[lengthTooBig.size() - 2] = char(0x40); // text length 40,768 (0x9F40)
    lengthTooBig[lengthTooBig.size() - 1] = char(0x9F);
    // Dropping one byte leaves the length word saying 6 while only 5 bytes of text follow.
    std::string textPastEnd = withTopic("Second", "abcdef");
    textPastEnd.resize(textPastEnd.size() - 1);
    // The bytes 00 01 are a name length of 256, low byte first. They are appended by hand behind a
    // valid topic, followed by as many name bytes as they announce, so the length itself is what
    // has to be refused.
    std::string nameLength256 = withTopic("Second", "x");
    nameLength256 += std::string("\x00\x01", 2) + std::string(256, 'n');
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"name length 255", withTopic(std::string(255, 'n'), "x"), true},
        {"name length 256", nameLength256, false},
        {"cut off inside a record", cutInName, false},
        {"text length over 40,767", lengthTooBig, false},
        {"text running past the end", textPastEnd, false},
        {"name of blanks only", withTopic(" \t ", "x"), false},
        {"name holding a zero byte", withTopic(std::string("a\0b", 3), "x"), false},
        {"text of 40,767 bytes", withTopic("Big", std::string(40767, 't')), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageLog log;
        ReadFolder read(c.bytes);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_EQ(log.numbers(), c.ok ? std::vector<int>{} : std::vector<int>{76});
    }
}

// Blanks, tabs and line ends are removed from both ends of a stored name, so the key is shorter
// than the name in the file. A name with nothing left after this is refused, as the damaged
// records test shows.
TEST(FolderFileRead, TrimsNames) {
    FolderFileDescription d;
    d.addTopic(" \tPadded\r\n ", "x\r\n");
    MessageLog log;
    ReadFolder read(buildFolderFile(d));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.folder->topics.keyAt(0)->name(), "Padded");
}

// Each text is its topic's own name, so the check shows that the text places moved together with
// the names when the list was ordered. With userOrder 0 the positions are ignored: banana has
// position 0 but is listed after Apple. With userOrder 1 the positions decide, and equal ones fall
// back to name order without regard to case, so three topics at position 5 come out as a, b, C,
// where plain byte order would put C first.
TEST(FolderFileRead, ListFollowsTheOrderModeWhateverTheFileOrder) {
    const struct {
        std::uint16_t userOrder;
        std::vector<std::pair<std::string, std::uint16_t>> topics; // name, position
        std::vector<std::string> listed;
    } cases[] = {
        {0, {{"banana", 0}, {"Apple", 1}, {"cherry", 2}}, {"Apple", "banana", "cherry"}},
        {1, {{"banana", 2}, {"Apple", 0}, {"cherry", 1}}, {"Apple", "cherry", "banana"}},
        {1, {{"b", 5}, {"C", 5}, {"a", 5}}, {"a", "b", "C"}},
        {1, {{"in order", 0}, {"also", 1}}, {"in order", "also"}},
    };
    for (const auto& c : cases) {
        FolderFileDescription d;
        d.setHeaderWord(headerAt::userOrder, c.userOrder);
        for (const auto& [name, position] : c.topics)
            d.addTopic(name, name + "\r\n", wordsWith({{8, position}}));
        MessageLog log;
        ReadFolder read(buildFolderFile(d));
        ASSERT_TRUE(read.ok);
        ASSERT_EQ(read.folder->topics.listCount(), int(c.listed.size()));
        for (int i = 0; i < int(c.listed.size()); ++i) {
            EXPECT_EQ(read.folder->topics.keyAt(i)->name(), c.listed[std::size_t(i)]);
            EXPECT_EQ(read.textAt(i), c.listed[std::size_t(i)] + "\r\n");
        }
    }
}

// A duplicate name gets the reader's numbered suffix " (Part NNN.00)", the second
// occurrence number 2; a name too long for it is shortened first.
TEST(FolderFileRead, DuplicatesAreRenamedAfterAsking) {
    // NOTES and notes both collide with Notes, since names are compared without regard to case,
    // and the second long name collides with the first. That makes three questions for five
    // topics.
    FolderFileDescription d;
    d.addTopic("Notes", "1\r\n").addTopic("NOTES", "2\r\n").addTopic("notes", "3\r\n");
    d.addTopic(std::string(250, 'D'), "4\r\n").addTopic(std::string(250, 'D'), "5\r\n");
    const std::string bytes = buildFolderFile(d);
    {
        MessageLog log(answerYes);
        ReadFolder read(bytes);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(log.numbers(), (std::vector<int>{394, 394, 394}));
        EXPECT_EQ(log.requests()[0].title, "TarnFolders Warning");
        EXPECT_NE(log.body(0).find("'NOTES (Part 002.00)'"), std::string::npos);
        EXPECT_TRUE(read.folder->modified);
        TTopicDictionary& t = read.folder->topics;
        // The suffix takes 14 bytes, so a 250-byte name is cut to 241 to end at the limit of 255.
        // At index 241 the renamed name has a space where the original has a D, which is why it
        // sorts first.
        const std::string renamedLong = std::string(241, 'D') + " (Part 002.00)";
        EXPECT_EQ(renamedLong.size(), 255u);
        // The list is in name order: a renamed long name sorts before its original.
        const std::vector<std::string> listed = {renamedLong, std::string(250, 'D'), "Notes",
                                                 "NOTES (Part 002.00)", "notes (Part 003.00)"};
        ASSERT_EQ(t.listCount(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(t.keyAt(i)->name(), listed[std::size_t(i)]) << i;
        // The texts prove which topic received which name: entry 4 is the third topic of the file
        // and entry 0 the fifth.
        EXPECT_EQ(read.textAt(4), "3\r\n");
        EXPECT_EQ(read.textAt(0), "5\r\n");
    }
    {
        // Refusing the first rename stops the read at once, so only one of the three questions is
        // asked.
        MessageLog log(answerNo);
        ReadFolder read(bytes);
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(log.numbers(), (std::vector<int>{394}));
    }
}

// The file already holds A and each of its suffixed names from 2 to 999, all different, so none of
// them raises a question. The last topic, a, collides with A and finds no free number, which ends
// the read with 395 and without asking 394 first.
TEST(FolderFileRead, TooManyDuplicatesStop) {
    FolderFileDescription d;
    d.addTopic("A", "");
    for (int n = 2; n <= 999; ++n)
        d.addTopic(duplicateTopicName("A", n), "");
    d.addTopic("a", "");
    MessageLog log;
    ReadFolder read(buildFolderFile(d));
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(log.numbers(), (std::vector<int>{395}));
}

// Sets fields that the older headers cannot carry and then checks that they come back as defaults,
// which shows that the reader does not take them from the bytes that follow the shorter header.
// Fields inside the older header, such as printPageBreak, must keep their stored values.
TEST(FolderFileRead, OlderVersionsConvertHeaderAndRecords) {
    for (std::uint16_t version : {9046, 9047, 9048}) {
        SCOPED_TRACE(version);
        FolderFileDescription d = sampleFolder(version);
        d.setHeaderWord(headerAt::noOpenOnAdd, 1);   // not in a 746-byte header
        d.setHeaderWord(headerAt::listFontSize, 14); // nor this
        d.setHeaderWord(headerAt::printPageBreak, 1);
        MessageLog log(answerYes);
        ReadFolder read(buildFolderFile(d));
        ASSERT_TRUE(read.ok);
        const TFolderHeader& h = read.folder->header;
        if (version == 9046) {
            // No header in the file: the folder keeps the one it had.
            EXPECT_EQ(h, TFolderHeader::forNewFolder());
        } else {
            EXPECT_EQ(h.folderTitle.str(), "Caf\xE9 notes");
            EXPECT_EQ(h.printPageBreak, 1);
            EXPECT_EQ(h.noOpenOnAdd, 0);
            EXPECT_EQ(h.listFontSize, 10);
            EXPECT_EQ(h.userOrder, 1);
        }
        for (int i = 0; i < 4; ++i) {
            const TTopicRecord& r = *read.folder->topics.recordAt(i);
            const RecordWords& w = d.topics[std::size_t(i)].words;
            // The sample's last topic has 7 and 9 in words 16 and 17. Older files do not supply
            // the two desktop values, so they must be -1 for each topic, whatever the description
            // says.
            EXPECT_EQ(r.desktopValue1, -1);
            EXPECT_EQ(r.desktopValue2, -1);
            if (version == 9046) {
                EXPECT_EQ(r.wordWrap, std::int16_t(w[0]));
                EXPECT_EQ(r.autoIndent, std::int16_t(w[1]));
                // From a 9046 file only the word wrap and auto indent settings are taken. The
                // expected record is therefore a default one with these two copied in and its
                // order values zeroed; comparing whole records also catches a stray value in any
                // other field.
                TTopicRecord minimal;
                minimal.wordWrap = r.wordWrap;
                minimal.autoIndent = r.autoIndent;
                minimal.order = {0, 0, 0, 0, 0, 0, 0};
                EXPECT_EQ(r, minimal);
            } else {
                // Stops at word 15 because the last two words are not taken from these versions.
                for (int n = 0; n < 16; ++n)
                    EXPECT_EQ(r.word(n), w[std::size_t(n)]) << "word " << n;
            }
            EXPECT_EQ(read.textAt(i), d.topics[std::size_t(i)].text);
        }
    }
}

// The title is compared with the file name without regard to case and across encodings: the UTF-8
// bytes C3 A9 and the Windows-1252 byte C9 are the same letter in different case, so that title is
// cleared. In the last row the title itself holds C3 A9, which in Windows-1252 are two other
// characters, so the title differs from the name and is kept.
TEST(FolderFileRead, PrintTitleEqualToTheFileNameIsCleared) {
    const struct {
        const char* fileName; // UTF-8, as the system gives it
        const char* title;    // Windows-1252, as the header holds it
        const char* after;
    } cases[] = {
        {fixtureName, "/data/TEST.TRN", ""},
        {fixtureName, "/DATA/test.trn", ""},
        {fixtureName, "Other", "Other"},
        {"/data/Caf\xC3\xA9.TRN", "/DATA/CAF\xC9.TRN", ""},
        {"/data/Caf\xC3\xA9.TRN", "/data/Caf\xC3\xA9.TRN", "/data/Caf\xC3\xA9.TRN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        FolderFileDescription d;
        d.setHeaderText(headerAt::printTitle, 81, c.title);
        MessageLog log;
        TFolderData folder;
        // The name has to be set before the read, since the comparison with the title happens
        // while the file is being read.
        folder.fileName = c.fileName;
        const int fd = memoryFile(buildFolderFile(d));
        EXPECT_TRUE(readFolderFile(folder, fd));
        ::close(fd);
        EXPECT_EQ(folder.header.printTitle.str(), c.after);
    }
}

// A stored 99 (restore the desktop for one opening) reaches the opening folder, which
// restores the desktop once and then turns it back to 0.
TEST(FolderFileRead, KeepsATemporaryDesktopRestore) {
    FolderFileDescription d;
    d.setHeaderWord(headerAt::restoreDesktop, 99);
    MessageLog log;
    ReadFolder read(buildFolderFile(d));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.folder->header.restoreDesktop, TFolderHeader::restoreDesktopTemporarily);
}

// Counts the reader's calls to the window. The check in headerRead pins the order: the header is
// reported while the folder still has no topics.
struct CountingObserver : TFolderFileObserver {
    int events = 0, headers = 0, counts = 0;
    std::vector<int> progress;
    void processPendingEvents() override { ++events; }
    void headerRead(TFolderData& f) override {
        ++headers;
        EXPECT_EQ(f.topics.count(), 0u);
    }
    void topicCountChanged(TFolderData&) override { ++counts; }
    void showReadProgress(TFolderData&, int lastIndex) override { progress.push_back(lastIndex); }
};

// With 250 topics, events are processed once per topic. The 12 count changes fit one after every
// 20 topics, as 250 / 20 is 12 with a remainder, and progress comes after every 100 with the index
// of the last topic read, hence 99 and 199. The remaining 50 topics give no progress call of their
// own.
TEST(FolderFileRead, ReportsProgressToTheWindow) {
    FolderFileDescription d;
    for (int i = 0; i < 250; ++i)
        d.addTopic("Topic " + std::to_string(i), "");
    CountingObserver observer;
    MessageLog log;
    ReadFolder read(buildFolderFile(d), &observer);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(observer.headers, 1);
    EXPECT_EQ(observer.events, 250);
    EXPECT_EQ(observer.counts, 12);
    EXPECT_EQ(observer.progress, (std::vector<int>{99, 199}));
}

// The desktop file's copy of the header replaces the file's, except userOrder.
bool desktopSetsTitleAndOrder(TFolderData& folder, FolderDesktopPart part) {
    // The hook is called once for the header and once for the topics. The second call needs a list
    // entry 0, so it can only work once the topics have been read and listed.
    if (part == FolderDesktopPart::header) {
        folder.header.setFolderTitle("From desktop");
        folder.header.userOrder = 1;
    } else {
        folder.topics.setStateFlagsAt(0, TTopicRecord::selectedInList);
    }
    return true;
}

TEST(FolderFileRead, AppliesTheDesktopHook) {
    FolderFileDescription d;
    d.setHeaderWord(headerAt::userOrder, 0);
    d.addTopic("T", "");
    // The hook is global, so it is removed directly after the read and before the first ASSERT. An
    // assertion that returned early would otherwise leave it in place for the tests that follow.
    setFolderDesktopReader(desktopSetsTitleAndOrder);
    MessageLog log;
    ReadFolder read(buildFolderFile(d));
    setFolderDesktopReader(nullptr);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.folder->header.folderTitle.str(), "From desktop");
    // The hook set userOrder to 1, but the file says 0, and the file's value must win in both the
    // header and the dictionary.
    EXPECT_EQ(read.folder->header.userOrder, 0);
    EXPECT_FALSE(read.folder->topics.userOrder());
    EXPECT_EQ(read.folder->topics.stateFlagsAt(0), TTopicRecord::selectedInList);
}

TEST(FolderFileWrite, MatchesAnIndependentConstruction) {
    // The sample is already in version 9049 and its texts end with a line feed or are empty, so
    // writing has nothing to convert or add and the bytes must match exactly.
    FolderFileDescription d = sampleFolder();
    // Bytes after the zero of a text field and in reserved ranges are kept.
    d.setHeaderByte(headerAt::folderTitle + 39, 0x77);
    d.setHeaderByte(100, 0x55);
    d.setHeaderByte(800, 0x66);
    const std::string bytes = buildFolderFile(d);
    MessageLog log;
    ReadFolder read(bytes);
    ASSERT_TRUE(read.ok);
    // Reads the texts from the folder file itself, so read must stay alive until the writing is
    // done.
    TFolderRangeTextSource texts(read.fd, fixtureName);
    EXPECT_EQ(writeToBytes(*read.folder, texts), bytes);
    EXPECT_TRUE(log.requests().empty());
}

// Whatever a 9049 file holds in its header (reserved ranges, bytes after the zero of a
// text field), names (every Windows-1252 byte, 255 bytes long) and records comes back
// byte for byte.
TEST(FolderFileWrite, EveryByteOfA9049FileSurvives) {
    std::string everyByte;
    for (int c = 1; c < 256; ++c)
        everyByte += char(c); // 255 bytes; the blanks are inside, not at the ends
    // Fixed seeds make the random content the same on each run, so a failure can be repeated from
    // the seed shown in the trace.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto randomByte = [&random] { return std::uint8_t(random() & 0xFF); };
        FolderFileDescription d;
        // The saved counter must come back unchanged as well: writing a folder does not advance
        // it.
        d.saveCounter = std::uint16_t(random());
        for (std::uint8_t& b : d.header)
            b = randomByte();
        d.setHeaderByte(headerAt::printTitle, 'P'); // never the file's own name
        // User order with rising positions, so that the list keeps the file's order.
        d.setHeaderWord(headerAt::userOrder, 1);
        d.addTopic(everyByte, "first\r\n", wordsWith({{8, 0}}));
        for (int k = 0; k < 6; ++k) {
            // Odd k gives the full 255 bytes, even k gives 1, 81 and 161. The bytes start out from
            // 0x80 upwards, and the digit put at the end keeps the names apart; for k = 0 the
            // digit is the whole name.
            std::string name(k % 2 ? 255 : 1 + 40 * k, 'x');
            for (std::size_t j = 0; j < name.size(); ++j)
                name[j] = char(0x80 + (j * 7 + std::size_t(k) * 13) % 128);
            name.back() = char('0' + k); // names differ also when folded
            std::string text;
            for (int j = 0; j < 200 * k; ++j)
                text += char(randomByte());
            if (k != 0)
                text += "\n"; // the writer adds nothing after a final LF
            RecordWords words;
            for (std::uint16_t& w : words)
                w = std::uint16_t(random());
            // Overwrites the random word 8 with k + 1, because position 0 belongs to the topic
            // added before the loop. A random position would reorder the list and with it the
            // written file.
            words[8] = std::uint16_t(k + 1);
            d.addTopic(name, text, words);
        }
        const std::string bytes = buildFolderFile(d);
        MessageLog log;
        ReadFolder read(bytes);
        ASSERT_TRUE(read.ok);
        ASSERT_EQ(read.folder->topics.listCount(), 7);
        TFolderRangeTextSource texts(read.fd, fixtureName);
        EXPECT_EQ(writeToBytes(*read.folder, texts), bytes);
        EXPECT_TRUE(log.requests().empty());
    }
}

// An older file is written as 9049, and that result must be stable: reading it again gives the
// same header, records and texts, and writing it a second time gives the same bytes.
TEST(FolderFileWrite, RoundTripsEveryVersion) {
    for (std::uint16_t version : {9046, 9047, 9048, 9049}) {
        SCOPED_TRACE(version);
        const FolderFileDescription old = sampleFolder(version);
        MessageLog log(answerYes);
        ReadFolder first(buildFolderFile(old));
        ASSERT_TRUE(first.ok);
        TFolderRangeTextSource texts(first.fd, fixtureName);
        const std::string written = writeToBytes(*first.folder, texts);

        // What the 9049 file must hold: the converted header and records.
        FolderFileDescription expected = old;
        // The header and records come from the converted folder, while names, texts and the save
        // counter stay as in the old description. This checks the layout of the written file; the
        // conversion itself has its own test.
        expected.version = 9049;
        expected.header = first.folder->header.bytes();
        for (int i = 0; i < 4; ++i)
            for (int w = 0; w < 18; ++w)
                expected.topics[std::size_t(i)].words[std::size_t(w)] =
                    first.folder->topics.recordAt(i)->word(w);
        EXPECT_EQ(written, buildFolderFile(expected));

        ReadFolder second(written);
        ASSERT_TRUE(second.ok);
        EXPECT_EQ(second.folder->header, first.folder->header);
        ASSERT_EQ(second.folder->topics.listCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(second.folder->topics.keyAt(i)->name(), old.topics[std::size_t(i)].name);
            EXPECT_EQ(*second.folder->topics.recordAt(i), *first.folder->topics.recordAt(i));
            EXPECT_EQ(second.textAt(i), old.topics[std::size_t(i)].text);
        }
        TFolderRangeTextSource again(second.fd, fixtureName);
        EXPECT_EQ(writeToBytes(*second.folder, again), written);
    }
}

// CR LF is added only to a text that is not empty, does not end with LF and still fits afterwards:
// 40,765 + 2 is exactly the limit of 40,767. Only the final LF counts, so a text ending in a lone
// CR still gets both bytes.
TEST(FolderFileWrite, FinalLineBreakRule) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"", ""},
        {"abc", "abc\r\n"},
        {"abc\r\n", "abc\r\n"},
        {"abc\n", "abc\n"},
        {"abc\r", "abc\r\r\n"},
        {"\r\n\r\n", "\r\n\r\n"},
        {std::string(40765, 'x'), std::string(40765, 'x') + "\r\n"},
        // CR LF would make the text too long to read back: it stays as it is.
        {std::string(40766, 'x'), std::string(40766, 'x')},
        {std::string(40767, 'x'), std::string(40767, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 10));
        TFolderData folder;
        // Adding a topic and listing it are separate steps. The list is what gives the topic its
        // place in the file, so both are needed here.
        folder.topics.addTopic("T");
        folder.topics.appendToList("T");
        // There is no folder file behind this folder, so the descriptor is -1 and the map has to
        // supply the text.
        MapTextSource texts(-1, {{"T", c.text}});
        std::vector<TTextLocation> locations;
        const std::string bytes = writeToBytes(folder, texts, &locations);
        FolderFileDescription expected;
        expected.addTopic("T", c.written);
        FolderFileLayout layout;
        expected.header = folder.header.bytes();
        EXPECT_EQ(bytes, buildFolderFile(expected, &layout));
        ASSERT_EQ(locations.size(), 1u);
        EXPECT_EQ(locations[0].start, std::int32_t(layout.textStarts[0]));
        // The place covers the text as written, including an added CR LF: "abc" becomes 5 bytes
        // and ends at start + 4, while an empty text ends at start - 1.
        EXPECT_EQ(locations[0].end, locations[0].start + std::int32_t(c.written.size()) - 1);
    }
}

// Writing reports the new places in locations but leaves the topics alone, so the folder can go on
// reading from its old file until applyTextLocations is called. Applying them early would make the
// folder read the old file at the new file's offsets.
TEST(FolderFileWrite, NewPlacesApplyOnlyWhenAsked) {
    MessageLog log;
    ReadFolder read(buildFolderFile(sampleFolder()));
    ASSERT_TRUE(read.ok);
    // A new first text moves every later text in the new file.
    MapTextSource texts(read.fd, {{"Budget", "A much longer budget text\r\n"}});
    std::vector<TTextLocation> locations;
    int out = memoryFile("", "new");
    ASSERT_TRUE(writeFolderFile(*read.folder, out, "new", texts, locations));
    // Taken as a copy, so it keeps the old place whatever happens to the topic later. The new
    // first text has 27 bytes instead of 12, so the texts after it move by 15.
    const TFileSpec before = *read.folder->topics.infoAt(3);
    EXPECT_NE(locations[3].start, before.textStart);
    EXPECT_EQ(read.textAt(3), "long\r\n"); // still reads from the open file
    ASSERT_TRUE(applyTextLocations(read.folder->topics, locations));
    TFolderRangeTextSource fromNew(out, "new");
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const VTopic* key = read.folder->topics.keyAt(i);
        ASSERT_TRUE(fromNew.readText(*key, *key->info, text));
        EXPECT_EQ(text, i == 0 ? "A much longer budget text\r\n"
                               : sampleFolder().topics[std::size_t(i)].text);
    }
    // An empty list of places does not match the four listed topics, so it is refused.
    EXPECT_FALSE(applyTextLocations(read.folder->topics, {}));
    ::close(out);
}

TEST(FolderFileWrite, FailuresShowMessage28) {
    MessageLog log;
    ReadFolder read(buildFolderFile(sampleFolder()));
    ASSERT_TRUE(read.ok);
    TFolderRangeTextSource texts(read.fd, fixtureName);
    std::vector<TTextLocation> locations;
    // Each write to this device fails as if the disk were full, which triggers the error without
    // needing a full disk.
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_FALSE(writeFolderFile(*read.folder, full, "/data/TEST.$TR", texts, locations));
    ::close(full);
    ASSERT_EQ(log.numbers(), (std::vector<int>{28}));
    EXPECT_NE(log.body(0).find("Temporary file: /data/TEST.$TR"), std::string::npos);

    // Texts and names that could not be read back are refused, not written.
    const struct {
        std::string name;
        std::string text;
    } refused[] = {{"T", std::string(40768, 'x')}, {std::string(256, 'n'), "x"}, {"", "x"}};
    // These are the limits the reader applies: 40,768 bytes of text and 256 bytes of name are each
    // one too many, and an empty name would be stored as length zero, which the reader takes as
    // the end of the topics.
    for (const auto& c : refused) {
        log.clear();
        TFolderData folder;
        folder.topics.addTopic(c.name);
        folder.topics.appendToList(c.name);
        MapTextSource source(-1, {{c.name, c.text}});
        EXPECT_EQ(writeToBytes(folder, source), "<failed>");
        EXPECT_EQ(log.numbers(), (std::vector<int>{28}));
    }
}

TEST(FolderFileWrite, ChangedFolderFileGivesMessage417) {
    MessageLog log;
    ReadFolder read(buildFolderFile(sampleFolder()));
    ASSERT_TRUE(read.ok);
    const TFileSpec& info = *read.folder->topics.infoAt(0);
    // The length word sits directly before the text, low byte first. Writing 01 there changes the
    // stored length of the first text from 12 to 1, so it no longer agrees with the place held in
    // memory. The write must then stop with 417 and not copy text from a file that changed under
    // the folder.
    ASSERT_EQ(::pwrite(read.fd, "\x01", 1, info.textStart - 2), 1); // the length word
    TFolderRangeTextSource texts(read.fd, fixtureName);
    EXPECT_EQ(writeToBytes(*read.folder, texts), "<failed>");
    EXPECT_EQ(log.numbers(), (std::vector<int>{417}));
}

TEST(FolderFileRescan, PointsTopicsAtTheirTextsAgain) {
    FolderFileDescription d = sampleFolder();
    // Becomes a renamed topic on reading. The rescan meets the name BUDGET again in the file and
    // has to arrive at the same renamed topic, otherwise its text could not be found.
    d.addTopic("BUDGET", "duplicate\r\n");
    const std::string bytes = buildFolderFile(d);
    MessageLog log(answerYes);
    ReadFolder read(bytes);
    ASSERT_TRUE(read.ok);
    TTopicDictionary& t = read.folder->topics;
    std::vector<std::pair<std::int32_t, std::int32_t>> places;
    for (int i = 0; i < t.listCount(); ++i) {
        places.emplace_back(t.infoAt(i)->textStart, t.infoAt(i)->textEnd);
        // Start 5 with end 4 describes an empty text at a wrong offset, so a place the rescan did
        // not restore shows up in the comparison below.
        t.setTextLocationAt(i, 5, 4);
    }
    // Added to the dictionary but not to the list, so listCount stays the same and the indexes
    // still match the saved places.
    t.addTopic("Added later"); // not in the file: left alone
    ASSERT_TRUE(rescanTextLocations(*read.folder, read.fd));
    for (int i = 0; i < t.listCount(); ++i) {
        EXPECT_EQ(t.infoAt(i)->textStart, places[std::size_t(i)].first) << i;
        EXPECT_EQ(t.infoAt(i)->textEnd, places[std::size_t(i)].second) << i;
    }
    EXPECT_EQ(read.textAt(4), "duplicate\r\n");

    // A name the folder lacks, or an unknown version, fails.
    t.removeTopic("Empty");
    EXPECT_FALSE(rescanTextLocations(*read.folder, read.fd));
    std::string later = bytes;
    // Changes the version word from 9049 (0x2359) to 9050 (0x235A), whose low byte comes first in
    // the file.
    later[0] = char(0x5A);
    int fd = memoryFile(later);
    EXPECT_FALSE(rescanTextLocations(*read.folder, fd));
    ::close(fd);
    EXPECT_EQ(log.numbers(), (std::vector<int>{394})); // the rescans show nothing
}

// The string table's text with the arguments, formatted without any length limit.
template <class... Args> std::string fullMessage(int number, Args... args) {
    // The first call only measures. The string gets one byte more for the terminating zero that
    // the second call writes, and pop_back removes it again. The arguments must match the format
    // of that message in number and type.
    const int size = std::snprintf(nullptr, 0, loadText(std::uint16_t(number)), args...);
    std::string text(std::size_t(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), loadText(std::uint16_t(number)), args...);
    text.pop_back();
    return text;
}

TEST(FolderFileMessages, LongNamesDoNotCutTheMessage) {
    // At 211 bytes, the name pushes each message past 255 bytes, which the assertion in the loop
    // confirms; a shorter name would let a cut at that length go unnoticed.
    const std::string longName = "/" + std::string(200, 'd') + "/NOTES.TRN";
    const char* name = longName.c_str();
    FolderFileDescription duplicates;
    duplicates.addTopic(std::string(250, 'D'), "1\r\n").addTopic(std::string(250, 'D'), "2\r\n");
    FolderFileDescription tooManyDuplicates;
    tooManyDuplicates.addTopic("A", "");
    for (int n = 2; n <= 999; ++n)
        tooManyDuplicates.addTopic(duplicateTopicName("A", n), "");
    tooManyDuplicates.addTopic("a", "");
    // The second long name with the duplicate suffix, shortened to fit 255 bytes.
    const std::string renamed = std::string(241, 'D') + " (Part 002.00)";

    const struct {
        const char* what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"74, older version", buildFolderFile(sampleFolder(9048)), fullMessage(74, name)},
        {"75, not a folder", buildFolderFile(sampleFolder(9145)), fullMessage(75, name)},
        {"76, corrupted", std::string("\x59\x23", 2), fullMessage(76, name)},
        {"120, later version", buildFolderFile(sampleFolder(9100)),
         fullMessage(120, name, applicationName, applicationName)},
        {"394, duplicate", buildFolderFile(duplicates), fullMessage(394, renamed.c_str())},
        {"395, too many duplicates", buildFolderFile(tooManyDuplicates), fullMessage(395, name)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.expected.size(), 255u);
        // Answering no ends the reads that ask a question, so each case gives exactly one message.
        // The duplicate case would be refused at its first and only collision.
        MessageLog log(answerNo);
        ReadFolder read(c.bytes, nullptr, longName);
        ASSERT_EQ(log.requests().size(), 1u);
        EXPECT_EQ(log.body(0), c.expected);
    }

    // The writer's messages: a full disk (28) and a changed folder file (417).
    MessageLog log;
    ReadFolder read(buildFolderFile(sampleFolder()), nullptr, longName);
    ASSERT_TRUE(read.ok);
    TFolderRangeTextSource texts(read.fd, longName);
    std::vector<TTextLocation> locations;
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_FALSE(writeFolderFile(*read.folder, full, longName, texts, locations));
    ::close(full);
    ASSERT_EQ(log.requests().size(), 1u);
    EXPECT_EQ(log.body(0), fullMessage(28, "Temporary", name));

    // Clears message 28, so that the failure below is again the only entry. The damaged length
    // word makes the second write fail with 417, which names the folder file and its descriptor,
    // not the output file.
    log.clear();
    const TFileSpec& info = *read.folder->topics.infoAt(0);
    ASSERT_EQ(::pwrite(read.fd, "\x01", 1, info.textStart - 2), 1); // the length word
    int out = memoryFile("", "written");
    EXPECT_FALSE(writeFolderFile(*read.folder, out, "/data/TEST.$TR", texts, locations));
    ::close(out);
    ASSERT_EQ(log.requests().size(), 1u);
    EXPECT_EQ(log.body(0), fullMessage(417, unsigned(read.fd), name, loadText(418), loadText(419)));
}

// The reader guesses the number of topics from the first ones to make room at once; a
// guess far off either way must still give every topic and the same file back.
TEST(FolderFileRead, TenThousandTopics) {
    // Pairs a name for the trace with a function giving the text length of topic i. The second and
    // third rows change the length sharply after the first 100 topics, so an estimate from the
    // start of the file is far too high in one and far too low in the other.
    struct Case {
        const char* what;
        std::size_t (*textLength)(int i);
    };
    const Case cases[] = {
        {"mixed sizes", [](int i) { return std::size_t(i % 700); }},
        {"empty texts first", [](int i) { return i < 100 ? std::size_t(0) : std::size_t(900); }},
        {"long texts first", [](int i) { return i < 100 ? std::size_t(30000) : std::size_t(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FolderFileDescription d;
        d.setHeaderWord(headerAt::userOrder, 0);
        for (int i = 0; i < 10000; ++i) {
            char name[32];
            // The number is padded to five digits so that name order equals numeric order. With
            // userOrder 0 the list is sorted by name, and the comparison of written bytes at the
            // end holds only if that gives the file's own order.
            std::snprintf(name, sizeof name, "Topic %05d", i);
            d.addTopic(name, std::string(c.textLength(i), 'x') + "\r\n");
        }
        const std::string bytes = buildFolderFile(d);
        MessageLog log;
        ReadFolder read(bytes);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.folder->topics.count(), 10000u);
        EXPECT_EQ(read.textAt(0), std::string(c.textLength(0), 'x') + "\r\n");
        EXPECT_EQ(read.textAt(9999), std::string(c.textLength(9999), 'x') + "\r\n");
        // Looks up a topic in the middle by an upper-case name, which checks that lookup still
        // ignores case after the dictionary has grown to this size.
        EXPECT_NE(read.folder->topics.findKey("TOPIC 05000"), nullptr);
        TFolderRangeTextSource texts(read.fd, fixtureName);
        EXPECT_EQ(writeToBytes(*read.folder, texts), bytes);
    }
}

} // namespace
} // namespace tarn
