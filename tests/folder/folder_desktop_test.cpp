// The folder desktop file: the writer's bytes against a file laid out here from the
// format (version, header block, chunks of five entries, a checksum word after each
// block), the reading of every version, damaged files, and the old "DSK" file.
#include "folder/folder_desktop.h"
#include "folder/folder_file.h"
#include "tests/folder/folder_builder.h"
#include "tests/folder/folder_file_test_support.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarn::test {
namespace {

// The checksum of the format: the XOR of every byte as a signed 8-bit value widened
// to 16 bits.
std::uint16_t xorSum(std::string_view bytes) {
    // The widening matters for bytes from 0x80 up, which also flip the whole high byte: 01 80
    // gives 0x0001 ^ 0xFF80 = 0xFF81, not 0x0081.
    std::uint16_t sum = 0;
    for (char c : bytes)
        sum ^= std::uint16_t(std::int16_t(static_cast<signed char>(c)));
    return sum;
}

std::string word(std::uint16_t value) {
    // Stored low byte first, so 6050 (0x17A2) becomes A2 17.
    return std::string{char(value & 0xFF), char(value >> 8)};
}

std::string block(const std::string& bytes) {
    // The checksum covers only the bytes of its own block, so damage in one block leaves the
    // others verifiable.
    return bytes + word(xorSum(bytes));
}

std::string words(const RecordWords& record, int count) {
    std::string out;
    // Takes the leading words only; with a count of 16 the last two words of the record are lost.
    for (int i = 0; i < count; ++i)
        out += word(record[std::size_t(i)]);
    return out;
}

std::string nameField(const std::string& name) {
    std::string field = name;
    // The field has a fixed width: shorter names are filled with zeros and a longer one would be
    // cut at 256 bytes.
    field.resize(256, '\0');
    return field;
}

std::string headerBytes(const std::array<std::uint8_t, 834>& header) {
    // The size is passed because the header is full of zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(header.data()), header.size());
}

// The 746-byte header of versions 6048 and 6047: bytes 0-61 and 88-771.
std::string oldHeaderBytes(const std::array<std::uint8_t, 834>& header) {
    const std::string full = headerBytes(header);
    // The second piece ends at 88 + 684 = 772, and 62 + 684 gives the 746 bytes.
    return full.substr(0, 62) + full.substr(88, 684);
}

struct Entry {
    std::string name;
    RecordWords record;
};

// A desktop file of the version: the header block, then chunks of perChunk entries of
// the record's recordWords words (none for 6047).
std::string desktopFile(std::uint16_t version, const std::array<std::uint8_t, 834>& header,
                        const std::vector<Entry>& entries) {
    std::string out = word(version);
    const bool old = version <= 6048;
    out += block(old ? oldHeaderBytes(header) : headerBytes(header));
    // No entries means no chunk at all. A folder whose topics all lack state is different: it gets
    // one empty chunk, which the test for that case builds by hand.
    if (version == 6047 || entries.empty())
        return out;
    const std::size_t perChunk = version == 6050 ? 5 : 50;
    const int recordWords = version == 6048 ? 16 : 18;
    // With 18 words an entry takes 256 + 36 = 292 bytes, so a 6050 chunk has 4 + 5 * 292 = 1464
    // bytes, or 1466 with its checksum. The 16-word entries of 6048 take 288 bytes.
    const std::size_t entrySize = 256 + 2 * std::size_t(recordWords);
    for (std::size_t next = 0; next < entries.size(); next += perChunk) {
        const std::size_t count = std::min(perChunk, entries.size() - next);
        // A chunk opens with a last-chunk flag and its entry count. Seven entries in version 6050
        // give 0, 5 and then 1, 2.
        std::string chunk =
            word(next + count >= entries.size() ? 1 : 0) + word(std::uint16_t(count));
        for (std::size_t i = 0; i < count; ++i)
            chunk +=
                nameField(entries[next + i].name) + words(entries[next + i].record, recordWords);
        // A partly filled chunk is padded to full size before the checksum is taken, so the
        // padding is covered by it too.
        chunk.resize(4 + perChunk * entrySize, '\0');
        out += block(chunk);
    }
    return out;
}

RecordWords withState(std::uint16_t flags, std::int16_t x = -32768, std::int16_t y = 0,
                      std::int16_t w = -32768, std::int16_t h = 0, std::uint16_t s0 = 0,
                      std::uint16_t s1 = 0) {
    // Starting from a new topic's record keeps the words not set here at their defaults. Words 2
    // to 5 hold the window place, where -32768 for x and w means none, words 6 and 7 the selection
    // and word 15 the state flags.
    RecordWords r = defaultRecordWords();
    r[2] = std::uint16_t(x);
    r[3] = std::uint16_t(y);
    r[4] = std::uint16_t(w);
    r[5] = std::uint16_t(h);
    r[6] = s0;
    r[7] = s1;
    r[15] = flags;
    return r;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(FolderDesktopWrite, LaysOutHeaderAndChunksOfFiveWithChecksums) {
    FolderFileDescription d;
    d.setHeaderWord(headerAt::restoreDesktop, 1);
    d.setHeaderText(headerAt::activeTopic, 256, "T3");
    std::vector<Entry> expected;
    // Seven topics with an editor state and one without: two chunks, five and two.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "T" + std::to_string(i);
        // Topic 4 keeps the default record and must be missing from the output, although its word
        // 8 is set below like that of the others.
        RecordWords r = i == 4 ? defaultRecordWords()
                               : withState(i == 2 ? 5 : 1, std::int16_t(10 * i), 20, 300, 200,
                                           std::uint16_t(i), std::uint16_t(i + 3));
        r[8] = std::uint16_t(i);
        // Words 16 and 17 differ from 0xFFFF for one topic only, so a writer that drops or shifts
        // them fails the comparison.
        r[16] = i == 2 ? 40 : 0xFFFF;
        r[17] = i == 2 ? 500 : 0xFFFF;
        d.addTopic(name, "text\r\n", r);
        if (i != 4)
            expected.push_back({name, r});
    }
    ReadFolder read(buildFolderFile(d));
    ASSERT_TRUE(read.ok);
    const std::vector<std::uint8_t> written = serializeFolderDesktop(*read.folder);
    const std::string bytes(written.begin(), written.end());
    const std::string wanted = desktopFile(6050, d.header, expected);
    // Version word, then 834 header bytes with a checksum, then two full chunks. Checking the size
    // first gives a clearer failure than comparing 3770 bytes.
    ASSERT_EQ(bytes.size(), 2 + 836 + 2 * 1466u);
    EXPECT_EQ(bytes, wanted);
}

TEST(FolderDesktopWrite, AFolderWithoutTopicsHasOnlyTheHeader) {
    FolderFileDescription d;
    ReadFolder read(buildFolderFile(d));
    ASSERT_TRUE(read.ok);
    const std::vector<std::uint8_t> written = serializeFolderDesktop(*read.folder);
    // The expected file ends after the header block, at 838 bytes, without even an empty chunk.
    EXPECT_EQ(std::string(written.begin(), written.end()), desktopFile(6050, d.header, {}));
}

TEST(FolderDesktopWrite, TopicsWithoutStateMakeOneEmptyLastChunk) {
    FolderFileDescription d;
    d.addTopic("Plain", "");
    ReadFolder read(buildFolderFile(d));
    ASSERT_TRUE(read.ok);
    const std::vector<std::uint8_t> written = serializeFolderDesktop(*read.folder);
    // Flag 1 for the last chunk and count 0; the remaining 1460 bytes are zero but still belong to
    // the block.
    std::string chunk = word(1) + word(0);
    chunk.resize(1464, '\0');
    EXPECT_EQ(std::string(written.begin(), written.end()),
              word(6050) + block(headerBytes(d.header)) + block(chunk));
}

TEST(FolderDesktopWrite, WhichTopicsAreKept) {
    // State flags alone keep a topic. A window place or a selection counts only when the folder's
    // openAtLastPosition is set, so both appear with the setting on and off.
    const struct {
        const char* what;
        bool openAtLastPosition;
        RecordWords record;
        bool kept;
    } cases[] = {
        {"state flags set", false, withState(16), true},
        {"no state, no place", true, withState(0), false},
        {"a place, folder does not keep places", false, withState(0, 5, 5, 100, 100), false},
        {"a place, folder keeps places", true, withState(0, 5, 5, 100, 100), true},
        {"a selection, folder keeps places", true, withState(0, -32768, 0, -32768, 0, 0, 7), true},
        {"a selection only", false, withState(0, -32768, 0, -32768, 0, 3, 7), false},
    };
    for (const auto& c : cases) {
        FolderFileDescription d;
        d.setHeaderWord(headerAt::openAtLastPosition, c.openAtLastPosition ? 1 : 0);
        d.addTopic("Only", "", c.record);
        ReadFolder read(buildFolderFile(d));
        ASSERT_TRUE(read.ok) << c.what;
        const std::vector<std::uint8_t> written = serializeFolderDesktop(*read.folder);
        ASSERT_EQ(written.size(), 2 + 836 + 1466u) << c.what;
        // A topic left out still yields one chunk, so the size says nothing and the count decides.
        // It sits after the version (2), the header block (836) and the chunk's last flag (2); its
        // low byte is enough for 0 or 1.
        EXPECT_EQ(written[2 + 836 + 2], c.kept ? 1 : 0) << c.what; // the entry count
    }
}

// A folder file in a scratch directory with its desktop file beside it.
class FolderDesktopRead : public ::testing::Test {
protected:
    // Folder and desktop header differ on purpose in title, userOrder and restoreDesktop, so a
    // test can tell from a value which of the two files it was read from.
    void SetUp() override {
        directory = makeScratchDirectory("desktop");
        folderPath = directory + "/notes.trn";
        folder.setHeaderWord(headerAt::userOrder, 1);
        folder.setHeaderText(headerAt::folderTitle, 41, "From the folder");
        folder.addTopic("Alpha", "a\r\n");
        folder.addTopic("Beta", "b\r\n");
        desktopHeader = folder.header;
        desktopHeader[headerAt::userOrder] = 0;
        desktopHeader[headerAt::restoreDesktop] = 1;
        const std::string title = "From the desktop";
        // The new title is one character longer than the folder's, so it covers the old one fully
        // and the zeros behind it still end it.
        std::copy(title.begin(), title.end(), desktopHeader.begin() + headerAt::folderTitle);
    }

    std::unique_ptr<ReadFolder> readFolder() {
        // The folder file is built anew from the description on each call, so a test can change
        // the description between two reads. The path is what leads the reader to the desktop file
        // beside it.
        return std::make_unique<ReadFolder>(buildFolderFile(folder), nullptr, folderPath);
    }

    std::string directory;
    std::string folderPath;
    FolderFileDescription folder;
    std::array<std::uint8_t, 834> desktopHeader{};
};

TEST_F(FolderDesktopRead, EveryVersionGivesHeaderAndTopicState) {
    // The flags 1 | 4 give 5 and beta's 16 | 8 give 24, so mixing up the two entries would show in
    // the checks below.
    RecordWords alpha = withState(1 | 4, 11, 12, 300, 200, 3, 9);
    alpha[16] = 70;
    alpha[17] = 600;
    alpha[0] = 1;  // word wrap: stays the folder's
    alpha[8] = 99; // order: stays the folder's
    const RecordWords beta = withState(16 | 8);
    for (std::uint16_t version : {6050, 6049, 6048, 6047}) {
        SCOPED_TRACE(version);
        // "Gone" has no topic in the folder; such an entry must not disturb the reading of the
        // others.
        writeFile(directory + "/notes.tdk",
                  desktopFile(version, desktopHeader,
                              {{"Alpha", alpha}, {"Beta", beta}, {"Gone", alpha}}));
        auto read = readFolder();
        ASSERT_TRUE(read->ok);
        const TFolderData& data = *read->folder;
        EXPECT_EQ(data.header.folderTitle.str(), "From the desktop");
        EXPECT_EQ(data.header.restoreDesktop, 1);
        EXPECT_EQ(data.header.userOrder, 1) << "userOrder comes from the folder file";
        const TTopicRecord* a = read->folder->topics.recordOf("Alpha");
        const TTopicRecord* b = read->folder->topics.recordOf("Beta");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->wordWrap, 0);
        EXPECT_NE(a->order[0], 99);
        // A 6047 file ends after its header, so the topics keep the folder's record with no flags
        // and no window place.
        if (version == 6047) {
            EXPECT_EQ(a->stateFlags, 0);
            EXPECT_FALSE(a->windowPositionSet());
            continue;
        }
        EXPECT_EQ(a->stateFlags, 5);
        EXPECT_EQ(a->windowX, 11);
        EXPECT_EQ(a->windowHeight, 200);
        EXPECT_EQ(a->selectionStart, 3);
        EXPECT_EQ(a->selectionEnd, 9);
        // A 6048 entry stops after word 15, so both values stay at the folder's 0xFFFF, read as
        // -1.
        EXPECT_EQ(a->desktopValue1, version >= 6049 ? 70 : -1);
        EXPECT_EQ(a->desktopValue2, version >= 6049 ? 600 : -1);
        EXPECT_EQ(b->stateFlags, 24);
    }
}

TEST_F(FolderDesktopRead, DamagedOrUnknownFilesCountAsAbsent) {
    const std::string good = desktopFile(6050, desktopHeader, {{"Alpha", withState(1)}});
    std::string badHeaderSum = good;
    // Byte 836 is the low byte of the header's checksum, so the header itself is intact and only
    // the sum is wrong.
    badHeaderSum[2 + 834] ^= 1;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"version only", word(6050)},
        {"short header", good.substr(0, 400)},
        {"header checksum", badHeaderSum},
        {"version 6046", word(6046) + good.substr(2)},
        {"version 6051", word(6051) + good.substr(2)},
        {"a folder file", buildFolderFile(folder)},
    };
    for (const auto& c : cases) {
        writeFile(directory + "/notes.tdk", c.bytes);
        auto read = readFolder();
        ASSERT_TRUE(read->ok) << c.what;
        // The folder still opens, and both the header and the topic state must come from the
        // folder file: nothing of a rejected desktop file may be applied.
        EXPECT_EQ(read->folder->header.folderTitle.str(), "From the folder") << c.what;
        EXPECT_EQ(read->folder->topics.recordOf("Alpha")->stateFlags, 0) << c.what;
    }
}

TEST_F(FolderDesktopRead, ReadingStopsAtTheFirstDamagedChunk) {
    std::vector<Entry> entries;
    // Five entries for Alpha fill the first chunk, which pushes Beta alone into the second.
    for (int i = 0; i < 6; ++i)
        entries.push_back({i == 5 ? "Beta" : "Alpha", withState(std::uint16_t(i == 5 ? 16 : 1))});
    std::string bytes = desktopFile(6050, desktopHeader, entries);
    // This byte lies in the zero padding behind Beta's entry, so damage there must discard the
    // chunk just as damage to the entry would.
    bytes[bytes.size() - 10] ^= 0x40; // inside the second chunk
    writeFile(directory + "/notes.tdk", bytes);
    auto read = readFolder();
    ASSERT_TRUE(read->ok);
    EXPECT_EQ(read->folder->header.folderTitle.str(), "From the desktop");
    EXPECT_EQ(read->folder->topics.recordOf("Alpha")->stateFlags, 1);
    EXPECT_EQ(read->folder->topics.recordOf("Beta")->stateFlags, 0);
    // A chunk is cut short at the end of the file.
    writeFile(directory + "/notes.tdk",
              desktopFile(6050, desktopHeader, entries).substr(0, 838 + 1466 + 100));
    // The cut leaves the header and the first chunk whole, plus 100 bytes of the second, so
    // Alpha's state must still arrive.
    read = readFolder();
    EXPECT_EQ(read->folder->topics.recordOf("Alpha")->stateFlags, 1);
}

TEST(FolderDesktopParse, EveryCutKeepsWhatCameWholeAndNoChangedByteGetsIn) {
    FolderFileDescription d;
    std::vector<Entry> entries;
    for (int i = 0; i < 7; ++i)
        entries.push_back({"T" + std::to_string(i), withState(1, 1, 2, 3, 4)});
    const std::string file = desktopFile(6050, d.header, entries);
    const auto parse = [](const std::string& bytes, TFolderDesktop& desktop) {
        return parseFolderDesktop(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), desktop);
    };
    for (std::size_t size = 0; size < file.size(); ++size) {
        TFolderDesktop desktop;
        const DesktopFileStatus status = parse(file.substr(0, size), desktop);
        // The first 838 bytes are version and header block. A cut exactly there is a valid file
        // without entries, 2304 bytes give the first five, and even 3769 of the 3770 bytes give no
        // more.
        const std::size_t chunks = size < 838 ? 0 : (size - 838) / 1466;
        ASSERT_EQ(status, size < 838 ? DesktopFileStatus::damaged : DesktopFileStatus::read)
            << size;
        ASSERT_EQ(desktop.entries.size(), std::min<std::size_t>(5 * chunks, 7)) << size;
    }
    // The version word is skipped because no checksum covers it.
    for (std::size_t at = 2; at < file.size(); ++at) {
        std::string bytes = file;
        // Flips a single bit, a different one from byte to byte; one changed bit always changes an
        // XOR sum, whether it hits the data or the sum itself.
        bytes[at] ^= char(1u << (at % 8));
        TFolderDesktop desktop;
        const DesktopFileStatus status = parse(bytes, desktop);
        // The damaged block and everything after it are left out.
        const std::size_t wholeChunks = at < 838 ? 0 : (at - 838) / 1466;
        if (at < 838)
            ASSERT_EQ(status, DesktopFileStatus::damaged) << at;
        else
            ASSERT_EQ(desktop.entries.size(), 5 * wholeChunks) << at;
    }
}

TEST_F(FolderDesktopRead, AnOldDskFileIsTakenOverUnderTheTdkName) {
    const std::string old = desktopFile(6049, desktopHeader, {{"Beta", withState(16)}});
    writeFile(directory + "/notes.DSK", old);
    auto read = readFolder();
    ASSERT_TRUE(read->ok);
    EXPECT_EQ(read->folder->topics.recordOf("Beta")->stateFlags, 16);
    EXPECT_FALSE(std::filesystem::exists(directory + "/notes.DSK"));
    // The contents are carried over byte for byte: the file keeps its version 6049 and is not
    // rewritten as 6050.
    EXPECT_EQ(readBytes(directory + "/notes.tdk"), old);
}

TEST_F(FolderDesktopRead, ADskFileOfAnotherKindOrBesideATdkStays) {
    // The version is unknown, so the file is neither renamed nor read, although it is long enough
    // to hold a header block.
    writeFile(directory + "/notes.DSK", word(1234) + std::string(900, 'x'));
    auto read = readFolder();
    ASSERT_TRUE(read->ok);
    EXPECT_TRUE(std::filesystem::exists(directory + "/notes.DSK"));
    EXPECT_FALSE(std::filesystem::exists(directory + "/notes.tdk"));

    const std::string current = desktopFile(6050, desktopHeader, {});
    writeFile(directory + "/notes.tdk", current);
    // This old file would be taken over if it stood alone, so only the .tdk file beside it keeps
    // it in place.
    writeFile(directory + "/notes.DSK", desktopFile(6049, desktopHeader, {}));
    read = readFolder();
    EXPECT_EQ(readBytes(directory + "/notes.tdk"), current);
    EXPECT_TRUE(std::filesystem::exists(directory + "/notes.DSK"));
}

TEST_F(FolderDesktopRead, WhatTheWriterWritesReadsBack) {
    RecordWords alpha = withState(1 | 2 | 4, 30, 40, 250, 150, 4, 8);
    alpha[16] = 12;
    alpha[17] = 640;
    folder.topics[0].words = alpha;
    // No desktop file exists yet, so the state in this first read comes from the folder file's own
    // record.
    auto first = readFolder();
    ASSERT_TRUE(first->ok);
    const std::vector<std::uint8_t> written = serializeFolderDesktop(*first->folder);
    writeFile(directory + "/notes.tdk", std::string(written.begin(), written.end()));
    // The folder file itself says nothing of the desktop now.
    folder.topics[0].words = defaultRecordWords();
    auto second = readFolder();
    ASSERT_TRUE(second->ok);
    // Whole records are compared, including word wrap and order, which come from the folder file
    // in both reads and are the same in both descriptions.
    EXPECT_EQ(*second->folder->topics.recordOf("Alpha"), *first->folder->topics.recordOf("Alpha"));
}

} // namespace
} // namespace tarn::test
