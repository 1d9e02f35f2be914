// The program state file: files laid out here from the format (version, the 950-byte
// settings block, window records, recent-file entries, a checksum word after each
// block) are read, and what the writer writes is compared with them byte for byte; the
// older versions' conversions, damaged files and paths too long for their fields.
#include "app/logic/program_state_file.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tarn {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte is sign-extended to 16 bits before it is folded in, so a byte of 0x80 or more also
// flips the whole high byte. The bytes 80 01 give 0xFF80 ^ 0x0001 = 0xFF81; without the signed
// step the result would be 0x0081. The high byte therefore ends as 0xFF for an odd count of such
// bytes and 0 for an even one. An empty block sums to 0.
std::uint16_t xorSum(const Bytes& bytes) {
    std::uint16_t sum = 0;
    for (std::uint8_t b : bytes)
        sum ^= std::uint16_t(std::int16_t(std::int8_t(b)));
    return sum;
}

// Stores the low byte first and overwrites in place: the vector must already reach at + 1, since
// nothing here grows it.
void put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

// Copies the characters without a closing zero. In a zero-filled record the byte after the text
// ends it; over patterned bytes the caller has to put '\0' into the text itself, as patternedBlock
// does. The length is not checked against the field, so a longer text would run into the next one.
void putText(Bytes& bytes, std::size_t at, const std::string& text) {
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

// The checksum covers this block alone and follows it low byte first, so a block takes its size
// plus 2 in the file: 952 for the settings, 108 for a window, 383 for a full recent entry.
void append(Bytes& out, const Bytes& block) {
    out.insert(out.end(), block.begin(), block.end());
    const std::uint16_t sum = xorSum(block);
    out.push_back(std::uint8_t(sum));
    out.push_back(std::uint8_t(sum >> 8));
}

// 5050 is 0x13BA and gives the bytes BA 13. No checksum follows the version, which is why it is
// not passed through append.
Bytes versionWord(std::uint16_t version) {
    return {std::uint8_t(version), std::uint8_t(version >> 8)};
}

// The members stand in the order of the record's fields, and the constants below fill them by
// position, so a member moved here changes what those numbers mean.
struct Window {
    std::string path;
    std::int16_t x, y, width, height, selStart, selEnd;
    std::uint16_t folder, minimized;
    std::int16_t iconX, iconY;
    std::uint16_t active, wordWrap, autoIndent;
};

Bytes windowRecord(const Window& w) {
    // 106 is the path field of 80 bytes plus 13 words of 2. A path of up to 79 characters leaves
    // at least one zero behind it.
    Bytes r(106, 0);
    putText(r, 0, w.path);
    // The order of this list is the record's layout: word i lands at 80 + 2 * i, so folder, at
    // index 6, is at byte 92. Negative values keep their two's complement bits; an icon position
    // of -1 becomes FF FF.
    const std::uint16_t words[] = {std::uint16_t(w.x),
                                   std::uint16_t(w.y),
                                   std::uint16_t(w.width),
                                   std::uint16_t(w.height),
                                   std::uint16_t(w.selStart),
                                   std::uint16_t(w.selEnd),
                                   w.folder,
                                   w.minimized,
                                   std::uint16_t(w.iconX),
                                   std::uint16_t(w.iconY),
                                   w.active,
                                   w.wordWrap,
                                   w.autoIndent};
    for (std::size_t i = 0; i < 13; ++i)
        put16(r, 80 + 2 * i, words[i]);
    return r;
}

// The path starts at 0, the title at 80 and the long path at 121, with 260 bytes up to the end at
// 381. With withLongName false the entry stops after the title, at 121 bytes, and longPath is
// ignored; that is the form version 5049 uses.
Bytes recentEntry(const std::string& path, const std::string& title, const std::string& longPath,
                  bool withLongName = true) {
    Bytes e(withLongName ? 381 : 121, 0);
    putText(e, 0, path);
    putText(e, 80, title);
    if (withLongName)
        putText(e, 121, longPath);
    return e;
}

// A settings block with a byte pattern in every part the program only carries, so that
// a byte put in the wrong place shows.
Bytes patternedBlock(std::uint16_t restore, std::uint16_t windows, std::uint16_t recents) {
    Bytes b(950, 0);
    // Multiplying by 7, an odd number, makes the pattern repeat only after 256 bytes, so a part
    // shifted by less than that cannot match by chance. The words from 920 on are set one by one
    // below, and 934 to 949 stay zero.
    for (std::size_t i = 0; i < 920; ++i)
        b[i] = std::uint8_t(i * 7 + 3);
    put16(b, 4, 6);                                      // tab size (2 to 16)
    put16(b, 238, restore);                              // Restore desktop on startup
    // The zero has to be written explicitly, because pattern bytes follow the text and would
    // otherwise read as part of it.
    putText(b, 400, std::string("needle") + '\0');       // find text
    putText(b, 400 + 259, std::string("thread") + '\0'); // replacement
    put16(b, 920, 0);                                    // maximized
    put16(b, 922, 15);
    put16(b, 924, 25);
    put16(b, 926, 1024);
    put16(b, 928, 700);
    // The two counts must agree with the records the caller hands to fileOf, except where a test
    // wants them to differ.
    put16(b, 930, windows);
    put16(b, 932, recents);
    return b;
}

// The two windows differ in every flag, so that swapped fields show: this one is a folder, neither
// minimized nor active, with -1 for both icon positions to test the sign.
const Window folderWindow{"/home/u/notes.trn", 10, 20, 400, 300, 0, 0, 1, 0, -1, -1, 0, 0, 0};
const Window textWindow{"/home/u/todo.txt", 30, 40, 500, 350, 5, 9, 0, 1, 0, 600, 1, 1, 1};

// The blocks in rest follow in the order given: window records first, then recent entries. Nothing
// here checks them against the counts in the settings block.
Bytes fileOf(std::uint16_t version, const Bytes& block, const std::vector<Bytes>& rest) {
    Bytes out = versionWord(version);
    append(out, block);
    for (const Bytes& b : rest)
        append(out, b);
    return out;
}

// Drops the companion's bytes, for tests that compare the state file alone.
Bytes serialized(const TProgramState& state) {
    Bytes companion;
    return serializeProgramState(state, companion);
}

TEST(ProgramStateFile, AFileOfTheLayoutIsReadAndWrittenBackByteForByte) {
    const Bytes file = fileOf(5050, patternedBlock(1, 2, 2),
                              {windowRecord(folderWindow), windowRecord(textWindow),
                               recentEntry("/home/u/notes.trn", "My notes", "/home/u/notes.trn"),
                               recentEntry("/home/u/todo.txt", "", "/home/u/todo.txt")});
    const StateFileReading reading = parseProgramState(file);
    ASSERT_EQ(reading.status, StateFileStatus::read);
    const TProgramState& state = reading.state;
    EXPECT_EQ(state.block.options.restoreDesktop, 1);
    EXPECT_EQ(state.block.options.tabSize, 6);
    // The stored word is inverted: 0 means the frame was maximized.
    EXPECT_EQ(state.block.notMaximized, 0);
    EXPECT_EQ(state.block.frameX, 15);
    EXPECT_EQ(state.block.frameWidth, 1024);
    ASSERT_EQ(state.windows.size(), 2u);
    EXPECT_EQ(state.windows[0].path, folderWindow.path);
    EXPECT_EQ(state.windows[0].isFolder, 1);
    EXPECT_EQ(state.windows[0].iconX, -1);
    EXPECT_EQ(state.windows[1].selectionStart, 5);
    EXPECT_EQ(state.windows[1].selectionEnd, 9);
    EXPECT_EQ(state.windows[1].minimized, 1);
    EXPECT_EQ(state.windows[1].iconY, 600);
    EXPECT_EQ(state.windows[1].active, 1);
    EXPECT_EQ(state.windows[1].wordWrap, 1);
    EXPECT_EQ(state.windows[1].autoIndent, 1);
    ASSERT_EQ(state.recent.size(), 2u);
    EXPECT_EQ(state.recent[0].title, "My notes");
    EXPECT_EQ(state.recent[1].longPath, "/home/u/todo.txt");
    // Comparing the whole file also covers the pattern bytes that none of the checks above names,
    // as well as the checksums.
    EXPECT_EQ(serialized(state), file);
}

TEST(ProgramStateFile, WindowRecordsAreThereOnlyWithTheRestoreFlag) {
    // The block counts two windows, but without the flag none follow it.
    const Bytes file =
        fileOf(5050, patternedBlock(0, 2, 1), {recentEntry("/home/u/a.txt", "", "/home/u/a.txt")});
    StateFileReading reading = parseProgramState(file);
    ASSERT_EQ(reading.status, StateFileStatus::read);
    EXPECT_TRUE(reading.state.windows.empty());
    ASSERT_EQ(reading.state.recent.size(), 1u);
    // Written back without the flag: no records, and a window count of 0.
    reading.state.windows.push_back(TDskFile::read(windowRecord(folderWindow).data()));
    Bytes expected = file;
    // The state now holds one window and was read from a block that counted two, yet neither
    // number may reach the file: with the flag off the count has to be 0, or it would promise
    // records that are not there.
    Bytes block = patternedBlock(0, 0, 1);
    expected = fileOf(5050, block, {recentEntry("/home/u/a.txt", "", "/home/u/a.txt")});
    EXPECT_EQ(serialized(reading.state), expected);
}

TEST(ProgramStateFile, RecordsWithoutAPathAreSkipped) {
    // The record keeps its 108 bytes and its place in the count of 2, so the reader has to step
    // over it and still find the second window at the right offset.
    Window empty = folderWindow;
    empty.path.clear();
    const Bytes file =
        fileOf(5050, patternedBlock(1, 2, 0), {windowRecord(empty), windowRecord(textWindow)});
    const StateFileReading reading = parseProgramState(file);
    ASSERT_EQ(reading.status, StateFileStatus::read);
    ASSERT_EQ(reading.state.windows.size(), 1u);
    EXPECT_EQ(reading.state.windows[0].path, textWindow.path);
}

TEST(ProgramStateFile, Version5049HasShortRecentEntries) {
    // The entries are 121 bytes here. A reader that took 381 for each would run past the end of
    // this file and report damage.
    const Bytes file = fileOf(5049, patternedBlock(1, 1, 2),
                              {windowRecord(textWindow), recentEntry("/a.trn", "A", "", false),
                               recentEntry("/b.txt", "", "", false)});
    const StateFileReading reading = parseProgramState(file);
    ASSERT_EQ(reading.status, StateFileStatus::read);
    // The state keeps the version it was read from.
    EXPECT_EQ(reading.state.version, 5049);
    EXPECT_EQ(reading.state.windows.size(), 1u);
    ASSERT_EQ(reading.state.recent.size(), 2u);
    EXPECT_EQ(reading.state.recent[0].path, "/a.trn");
    EXPECT_EQ(reading.state.recent[0].title, "A");
    EXPECT_EQ(reading.state.recent[1].path, "/b.txt");
}

// Bytes [at, end) of the converted block: the old block's from oldAt, or, when fromOld is
// false, the defaults' at the same place.
struct ConvertedSpan {
    // The range is half open: 240 to 296 covers 56 bytes, the last one at 295. oldAt has no effect
    // when fromOld is false.
    std::size_t at;
    std::size_t end;
    bool fromOld;
    std::size_t oldAt;
};

// An older version's block, patterned old[i] = i * step + first with the tab size at byte
// 4, and where its conversion table puts its bytes.
struct OldBlockCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    int version;
    std::size_t size;
    int step;
    int first;
    std::uint16_t tabSize;
    std::vector<ConvertedSpan> spans;
    // What else the version's reading must hold.
    void (*alsoCheck)(const StateFileReading& reading);
};

class OldBlockConversion : public ::testing::TestWithParam<OldBlockCase> {};

TEST_P(OldBlockConversion, IsConvertedByItsTable) {
    const OldBlockCase& c = GetParam();
    Bytes old(c.size);
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = std::uint8_t(i * c.step + c.first);
    // The pattern alone would give a tab size far outside 2 to 16: for version 5048 bytes 4 and 5
    // are 21 and 26, which read as 6677.
    put16(old, 4, c.tabSize);
    // No records follow the block, so a reader that expected windows or recent entries after it
    // would not report the file as read.
    const StateFileReading reading = parseProgramState(fileOf(c.version, old, {}));
    ASSERT_EQ(reading.status, StateFileStatus::read);
    Bytes image(950);
    // The comparison is made on the written image in the 5050 layout, so it checks the conversion
    // and the block's writer together.
    reading.state.block.write(image.data());
    Bytes defaultImage(950);
    TProgramStateBlock::defaults().write(defaultImage.data());
    for (const ConvertedSpan& span : c.spans) {
        // The checks in this loop do not stop the test, so the trace tells which span failed.
        SCOPED_TRACE(testing::Message() << "bytes " << span.at << " to " << span.end - 1);
        // An old span is looked up at its former offset, a default one at its new offset. For
        // version 5048 the new bytes 312 to 373 are compared with the old ones from 240.
        const auto source = span.fromOld ? old.begin() + span.oldAt : defaultImage.begin() + span.at;
        EXPECT_TRUE(std::equal(image.begin() + span.at, image.begin() + span.end, source));
    }
    c.alsoCheck(reading);
}

constexpr bool fromOld = true;
constexpr bool fromDefaults = false;

// Within each case the spans join without a gap from 0 to 950, so the whole converted block is
// checked. Keep it that way when a row changes: a gap would leave bytes untested without any
// failure.
INSTANTIATE_TEST_SUITE_P(
    ProgramStateFile, OldBlockConversion,
    ::testing::Values(
        // Bytes 0 to 311 are the options, but the printing options (240 to 295) are the
        // defaults. Bytes 240 to 301 are the first 62 bytes of the new-folder defaults,
        // 302 to 759 the first 458 of the search settings; the rest are defaults.
        OldBlockCase{"Version5048", 5048, 832, 5, 1, 9,
                     {{0, 240, fromOld, 0},
                      {240, 296, fromDefaults, 0},
                      {296, 312, fromOld, 296},
                      {312, 374, fromOld, 240},
                      {374, 400, fromDefaults, 0},
                      {400, 858, fromOld, 302},
                      {858, 950, fromDefaults, 0}},
                     [](const StateFileReading& reading) {
                         // The pattern puts 167 and 172 into bytes 238 and 239, so the restore
                         // flag is not zero after the conversion. Even so, this version yields no
                         // windows.
                         EXPECT_TRUE(reading.state.windows.empty());
                         EXPECT_TRUE(reading.state.recent.empty());
                     }},
        OldBlockCase{"Version5047", 5047, 830, 3, 2, 4,
                     {{0, 238, fromOld, 0},
                      {238, 312, fromDefaults, 0},
                      {312, 904, fromOld, 238},
                      {904, 950, fromDefaults, 0}},
                     [](const StateFileReading& reading) {
                         // Version 5047 has no restore word; its bytes from 238 on belong at 312.
                         // Taken in place they would be 204 and 207, a flag that is set, so the 0
                         // shows that the default was used.
                         EXPECT_EQ(reading.state.block.options.restoreDesktop, 0);
                     }}),
    [](const ::testing::TestParamInfo<OldBlockCase>& info) { return std::string(info.param.name); });

TEST(ProgramStateFile, TheDefaults) {
    Bytes image(950);
    TProgramStateBlock::defaults().write(image.data());
    // Puts the two bytes together low byte first, which also works at an odd offset such as 657.
    const auto word = [&](std::size_t at) { return std::uint16_t(image[at] | image[at + 1] << 8); };
    EXPECT_EQ(word(0), 0); // text files: no word wrap
    EXPECT_EQ(word(2), 1); // auto indent
    EXPECT_EQ(word(4), 8); // tab size
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[119])), "/**TOPIC**/");
    EXPECT_EQ(word(238), 0);
    float margin = 0;
    // The margin is stored as the four raw bytes of a float; copying them avoids reading a float
    // through a byte pointer.
    std::memcpy(&margin, &image[240], 4);
    EXPECT_EQ(margin, 0.25f);
    EXPECT_EQ(word(312), 1);      // new folders: word wrap
    EXPECT_EQ(word(314), 1);      // auto indent
    EXPECT_EQ(word(312 + 56), 8); // tab size
    EXPECT_EQ(word(657), 1);
    EXPECT_EQ(word(920), 1); // not maximized
    EXPECT_TRUE(
        std::all_of(image.begin() + 922, image.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(ProgramStateFile, DamagedAndUnknownFilesGiveTheDefaults) {
    const Bytes good = fileOf(5050, patternedBlock(1, 1, 1),
                              {windowRecord(folderWindow), recentEntry("/a", "", "/a")});
    // Works on a copy, leaving the checksums as they were. Flipping the top bit changes both bytes
    // of the sum.
    const auto flipped = [&](std::size_t at) {
        Bytes bytes = good;
        bytes[at] ^= 0x80;
        return bytes;
    };
    // No checksum covers the version, so all blocks stay valid and the version number alone
    // decides the result.
    const auto withVersion = [&](std::uint16_t version) {
        Bytes bytes = good;
        put16(bytes, 0, version);
        return bytes;
    };
    // The good file has 2 + 952 + 108 + 383 = 1445 bytes. The block's checksum is at 952, the
    // window record starts at 954 and the recent entry at 954 + 108 = 1062, so the flipped bytes
    // 1004 and 1072 fall inside those two.
    const struct {
        const char* what;
        Bytes bytes;
        StateFileStatus status;
    } cases[] = {
        {"empty", {}, StateFileStatus::damaged},
        {"one byte", {0xBA}, StateFileStatus::damaged},
        {"version only", versionWord(5050), StateFileStatus::damaged},
        {"short block", Bytes(good.begin(), good.begin() + 500), StateFileStatus::damaged},
        {"block checksum", flipped(100), StateFileStatus::damaged},
        {"checksum word itself", flipped(952), StateFileStatus::damaged},
        {"window record", flipped(954 + 50), StateFileStatus::damaged},
        {"recent entry", flipped(954 + 108 + 10), StateFileStatus::damaged},
        {"cut in the recent entry", Bytes(good.begin(), good.end() - 20), StateFileStatus::damaged},
        {"version 5051", withVersion(5051), StateFileStatus::unknownVersion},
        {"version 5046", withVersion(5046), StateFileStatus::unknownVersion},
        {"a folder file's version", withVersion(9049), StateFileStatus::unknownVersion},
        {"5048 cut short", Bytes(good.begin(), good.begin() + 600), StateFileStatus::damaged},
    };
    Bytes defaults(950);
    TProgramStateBlock::defaults().write(defaults.data());
    for (const auto& c : cases) {
        const StateFileReading reading = parseProgramState(c.bytes);
        EXPECT_EQ(reading.status, c.status) << c.what;
        Bytes image(950);
        reading.state.block.write(image.data());
        // A failure in a late block must not let the earlier ones through: with a damaged recent
        // entry the settings and the window were already read correctly, and still the result has
        // to be the plain defaults.
        EXPECT_EQ(image, defaults) << c.what;
        EXPECT_TRUE(reading.state.windows.empty()) << c.what;
        EXPECT_TRUE(reading.state.recent.empty()) << c.what;
    }
}

TEST(ProgramStateFile, EveryCutAndEveryChangedByteIsNoticed) {
    const Bytes good = fileOf(5050, patternedBlock(1, 2, 1),
                              {windowRecord(folderWindow), windowRecord(textWindow),
                               recentEntry("/a.trn", "A", "/a.trn")});
    // Some cuts fall exactly between blocks. The first 954 bytes are a complete settings block
    // with a correct checksum, and only its counts tell that records should follow.
    for (std::size_t size = 0; size < good.size(); ++size) {
        const StateFileReading reading =
            parseProgramState(Bytes(good.begin(), good.begin() + size));
        ASSERT_NE(reading.status, StateFileStatus::read) << size;
        ASSERT_TRUE(reading.state.windows.empty()) << size;
    }
    // Starts behind the version word, which no checksum covers: a flipped bit 1 there turns 5050
    // into 5048, another known version.
    for (std::size_t at = 2; at < good.size(); ++at) {
        Bytes bytes = good;
        // One bit per byte, moving with the position, so that all eight bit places are tried. A
        // single flipped bit cannot cancel out in an XOR sum.
        bytes[at] ^= std::uint8_t(1u << (at % 8));
        ASSERT_NE(parseProgramState(bytes).status, StateFileStatus::read) << at;
    }
}

// Files in a scratch directory: the companion of long paths and the file's replacement.
class ProgramStateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        directory = test::makeScratchDirectory("state");
        // Names the file without creating it, so a test that writes nothing starts with it
        // missing.
        path = directory + "/tarnfolders.prf";
    }
    // A file that cannot be opened gives an empty vector, not an error.
    static Bytes readBytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Goes around the program's writer, so a companion already beside the file is left as it is.
    static void writeBytes(const std::string& name, const Bytes& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string directory;
    std::string path;
};

TEST_F(ProgramStateFiles, PathsTooLongForTheirFieldsAreKeptWhole) {
    // 137 characters, too long for the 80 bytes of a window's path, and a window record has no
    // long field to fall back on.
    const std::string longFolder = "/home/u/" + std::string(120, 'f') + "/deep.trn";
    // 312 characters, more than even the 260 bytes of the long path hold. The next path, with 162,
    // is too long for the short field but fits this one.
    const std::string longText = "/home/u/" + std::string(300, 't') + ".txt";
    const std::string fits = "/home/u/" + std::string(150, 'm') + ".txt"; // fits the long name
    TProgramState state;
    state.block.options.restoreDesktop = 1;
    TDskFile window = TDskFile::read(windowRecord(folderWindow).data());
    window.path = longFolder;
    state.windows = {window, TDskFile::read(windowRecord(textWindow).data())};
    state.recent = {{longText, "", longText}, {fits, "", fits}, {"/short.trn", "S", "/short.trn"}};
    ASSERT_TRUE(writeProgramStateFile(path, state));
    ASSERT_TRUE(std::filesystem::exists(longPathsFileName(path)));

    // The state file keeps its layout: the fields that cannot hold a path are empty.
    const Bytes file = readBytes(path);
    // 2319 bytes: two window records and three recent entries, the same as with short paths, so
    // the long ones take no extra room here.
    ASSERT_EQ(file.size(), 2 + 952 + 2 * 108 + 3 * 383u);
    EXPECT_EQ(file[954], 0) << "the long folder's path field";
    EXPECT_EQ(file[954 + 108], '/');
    const std::size_t recents = 954 + 2 * 108;
    EXPECT_EQ(file[recents], 0);
    EXPECT_EQ(file[recents + 121], 0);
    // The second entry leaves its short field empty but has its path in the long field, 121 bytes
    // further on.
    EXPECT_EQ(file[recents + 383], 0);
    EXPECT_EQ(file[recents + 383 + 121], '/');

    const StateFileReading reading = readProgramStateFile(path);
    ASSERT_EQ(reading.status, StateFileStatus::read);
    ASSERT_EQ(reading.state.windows.size(), 2u);
    EXPECT_EQ(reading.state.windows[0].path, longFolder);
    ASSERT_EQ(reading.state.recent.size(), 3u);
    EXPECT_EQ(reading.state.recent[0].path, longText);
    EXPECT_EQ(reading.state.recent[0].longPath, longText);
    // The short field was empty in the file, so path has been filled from the long name.
    EXPECT_EQ(reading.state.recent[1].path, fits);

    // Without its companion a reader skips what it cannot name.
    const StateFileReading alone = parseProgramState(file);
    ASSERT_EQ(alone.status, StateFileStatus::read);
    ASSERT_EQ(alone.state.windows.size(), 1u);
    EXPECT_EQ(alone.state.windows[0].path, textWindow.path);
    ASSERT_EQ(alone.state.recent.size(), 2u);
    EXPECT_EQ(alone.state.recent[0].path, fits);
}

TEST_F(ProgramStateFiles, ACompanionOfAnotherStateFileIsIgnored) {
    const std::string longFolder = "/home/u/" + std::string(120, 'f') + ".trn";
    TProgramState state;
    state.block.options.restoreDesktop = 1;
    TDskFile window = TDskFile::read(windowRecord(folderWindow).data());
    window.path = longFolder;
    state.windows = {window};
    // Leaves a companion that holds the long path of the first window record.
    ASSERT_TRUE(writeProgramStateFile(path, state));
    // Someone else rewrites the state file with another window in the first record.
    writeBytes(path, fileOf(5050, patternedBlock(1, 1, 0),
                            {windowRecord(Window{"", 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0})}));
    const StateFileReading reading = readProgramStateFile(path);
    ASSERT_EQ(reading.status, StateFileStatus::read);
    EXPECT_TRUE(reading.state.windows.empty());
}

TEST_F(ProgramStateFiles, WritingReplacesTheFileAndDropsAStaleCompanion) {
    TProgramState state;
    state.block.options.restoreDesktop = 1;
    TDskFile window = TDskFile::read(windowRecord(folderWindow).data());
    window.path = "/home/u/" + std::string(120, 'f') + ".trn";
    state.windows = {window};
    // The first write makes the companion that the second one has to remove, once the path fits
    // its field again.
    ASSERT_TRUE(writeProgramStateFile(path, state));
    state.windows[0].path = "/home/u/short.trn";
    ASSERT_TRUE(writeProgramStateFile(path, state));
    EXPECT_FALSE(std::filesystem::exists(longPathsFileName(path)));
    EXPECT_EQ(readBytes(path), serialized(state));
    // No temporary file is left beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++files;
    // The count covers the companion as well as temporary files, and relies on the scratch
    // directory being empty at the start.
    EXPECT_EQ(files, 1u);
    // The writer reports failure when the directory does not exist; it does not create it.
    EXPECT_FALSE(writeProgramStateFile(directory + "/missing/tarnfolders.prf", state));
}

TEST_F(ProgramStateFiles, AMissingFileIsNamedSo) {
    EXPECT_EQ(readProgramStateFile(path).status, StateFileStatus::missing);
    // With a directory under the file's name something is there but cannot be read as a state
    // file, so the answer has to change from missing to damaged.
    std::filesystem::create_directory(path);
    EXPECT_EQ(readProgramStateFile(path).status, StateFileStatus::damaged);
}

} // namespace
} // namespace tarn
