/*
 * Checks how text files are read, decoded to QString, encoded again and written back. Bytes on
 * disk pass through decodeTextFile, which yields text with plain \n line ends plus a format;
 * encodeTextFile needs that format to rebuild the bytes. A parameterized suite covers files that
 * must survive this trip unchanged, and separate tests cover size limits, characters that get lost
 * and failing writes. Tests that touch the disk share one scratch directory, so file names must
 * differ between them.
 */
#include "editors/logic/text_file.h"

#include "test_environment.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace tarn {
namespace {

// The static directory is made on the first call and reused afterwards, so a repeated name
// overwrites the earlier file. The QFile closes on return, which flushes the bytes before a caller
// opens the path again.
std::string scratchFile(const std::string& name, const std::string& bytes) {
    static const std::string dir = test::makeScratchDirectory("textfile");
    std::string path = dir + "/" + name;
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    return path;
}

// Opens without QIODevice::Text, so line ends arrive untranslated and comparisons are byte exact.
std::string fileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// The name serves both as the gtest case name and as the scratch file name, so it must be unique
// and made of characters gtest accepts.
struct RoundTripCase {
    const char* name;
    std::string bytes;
    TextFileFormat format;
    QString text;
};

class TextFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TextFileRoundTrip, DecodesAndEncodesByteExact) {
    const RoundTripCase& c = GetParam();
    DecodedText decoded = decodeTextFile(c.bytes);
    EXPECT_EQ(decoded.format, c.format);
    EXPECT_EQ(decoded.text, c.text);
    // Starts at -1 so that the check for 0 also proves the encoder sets the count when nothing is
    // lost.
    int lost = -1;
    EXPECT_EQ(encodeTextFile(decoded.text, decoded.format, &lost), c.bytes);
    EXPECT_EQ(lost, 0);

    // The file already holds 12 bytes, more than some cases write, so a write that failed to
    // truncate would leave a visible tail.
    std::string path = scratchFile(std::string(c.name) + ".txt", "old contents");
    ASSERT_TRUE(writeTextFileBytes(QString::fromStdString(path),
                                   encodeTextFile(decoded.text, decoded.format)));
    EXPECT_EQ(fileBytes(path), c.bytes);
}

constexpr TextEncoding utf8 = TextEncoding::Utf8;
constexpr TextEncoding ansi = TextEncoding::Windows1252;

// UTF-8 is expected wherever the bytes are valid UTF-8, plain ASCII included. The ansi cases hold
// sequences that are not: in "gr\xFC\xDF" the byte FC cannot start a character, so the text is
// read as Windows-1252. A file with no line end reports Lf.
INSTANTIATE_TEST_SUITE_P(
    Formats, TextFileRoundTrip,
    ::testing::Values(
        RoundTripCase{"AsciiCrLf", "one\r\ntwo\r\n", {utf8, LineEnd::CrLf, false}, "one\ntwo\n"},
        RoundTripCase{"AsciiLf", "one\ntwo", {utf8, LineEnd::Lf, false}, "one\ntwo"},
        RoundTripCase{"AsciiCr", "one\rtwo\r", {utf8, LineEnd::Cr, false}, "one\ntwo\n"},
        RoundTripCase{"NoLineEnd", "one line", {utf8, LineEnd::Lf, false}, "one line"},
        RoundTripCase{"Utf8Umlaut",
                      "gr\xC3\xBC\xC3\x9F\r\n",
                      {utf8, LineEnd::CrLf, false},
                      QString::fromUtf8("grüß\n")},
        RoundTripCase{"Utf8Chinese",
                      "\xE4\xB8\xAD\xE6\x96\x87\n",
                      {utf8, LineEnd::Lf, false},
                      QString::fromUtf8("中文\n")},
        RoundTripCase{"Utf8Mark", "\xEF\xBB\xBFmark\n", {utf8, LineEnd::Lf, true}, "mark\n"},
        RoundTripCase{"AnsiUmlaut",
                      "gr\xFC\xDF\r\n",
                      {ansi, LineEnd::CrLf, false},
                      QString::fromUtf8("grüß\n")},
        RoundTripCase{"AnsiEuroAndQuotes",
                      "\x80 \x93q\x94\n",
                      {ansi, LineEnd::Lf, false},
                      QString::fromUtf8("€ “q”\n")},
        RoundTripCase{
            "EmptyLines", "\r\n\r\nx\r\n\r\n", {utf8, LineEnd::CrLf, false}, "\n\nx\n\n"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// The format holds a single line end, so mixed files do not round trip: here \n comes first, and
// the later \r\n and \r are both written back as \n.
TEST(TextFile, MixedLineEndsTakeTheFirstKindFound) {
    DecodedText decoded = decodeTextFile("a\nb\r\nc\rd");
    EXPECT_EQ(decoded.format.lineEnd, LineEnd::Lf);
    EXPECT_EQ(decoded.text, "a\nb\nc\nd");
    EXPECT_EQ(encodeTextFile(decoded.text, decoded.format), "a\nb\nc\nd");
}

TEST(TextFile, CutAtCtrlZ) {
    struct Case {
        std::string bytes;
        std::string kept;
    };
    // The literals are split after \x1A because a hex escape takes in every hex digit that
    // follows, and the "a" of "after" would become part of it.
    for (const Case& c : {Case{"before\x1A"
                               "after",
                               "before"},
                          Case{"\x1A"
                               "all gone",
                               ""},
                          Case{"no mark", "no mark"}, Case{"two\x1A\x1A", "two"}, Case{"", ""}})
        EXPECT_EQ(cutAtCtrlZ(c.bytes), c.kept) << c.bytes;
}

TEST(TextFile, CharactersTheEncodingCannotHoldAreFoundAndCounted) {
    const QString text = QString::fromUtf8("price 5 € – 中文 中");
    const TextFileFormat ansiFormat{ansi, LineEnd::CrLf, false};
    EXPECT_FALSE(textFitsFormat(text, ansiFormat));
    EXPECT_TRUE(textFitsFormat(text, {utf8, LineEnd::Lf, false}));
    EXPECT_TRUE(textFitsFormat(QString::fromUtf8("€ – ü"), ansiFormat));
    // Each character is listed once in order of appearance, although 中 occurs twice; the lost
    // count below goes by occurrence and gives 3.
    EXPECT_EQ(unrepresentableCharacters(text, ansiFormat), QString::fromUtf8("中文"));
    int lost = 0;
    EXPECT_EQ(encodeTextFile(text, ansiFormat, &lost), "price 5 \x80 \x96 ?? ?");
    EXPECT_EQ(lost, 3);
    // The emoji is a surrogate pair in QString, so it must come back whole and not as two halves.
    EXPECT_EQ(unrepresentableCharacters(QString::fromUtf8("😀x"), ansiFormat),
              QString::fromUtf8("😀"));
}

// The limit is exclusive: 32766 bytes still load, while exactly 32767 is already too large.
TEST(TextFile, SizeLimitBoundary) {
    constexpr std::uint32_t maxFileSize = 32767;
    struct Case {
        std::size_t size;
        TextFileStatus status;
    };
    for (const Case& c :
         {Case{32765, TextFileStatus::Ok}, Case{32766, TextFileStatus::Ok},
          Case{32767, TextFileStatus::TooLarge}, Case{40000, TextFileStatus::TooLarge}}) {
        std::string bytes(c.size, 'x');
        std::string path = scratchFile("size" + std::to_string(c.size), bytes);
        TextFileBytes read = readTextFileBytes(QString::fromStdString(path), maxFileSize);
        EXPECT_EQ(read.status, c.status) << c.size;
        if (c.status == TextFileStatus::Ok) {
            EXPECT_EQ(read.bytes.size(), c.size);
        }
    }
}

// The limit counts characters, not bytes, and is inclusive. A line feed counts as two, so 16383 of
// them plus one x make 32767, one over. A four-byte UTF-8 character counts as one, so 32766 of
// them fit although they take 131064 bytes.
TEST(TextFile, EditorLimitCountsInTheEditorsUnit) {
    constexpr int limit = 32766;
    auto repeat = [](std::string_view piece, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    const struct {
        const char* what;
        std::string bytes;
        bool exceeds;
    } cases[] = {
        {"Windows-1252 at the limit", std::string(32766, '\xE9'), false},
        {"Windows-1252 one byte over", std::string(32767, '\xE9'), true},
        {"ASCII one byte over", std::string(32767, 'x'), true},
        {"UTF-8 of 20,000 two-byte characters", repeat("\xC3\xA9", 20000), false},
        {"UTF-8 at the limit in four-byte characters", repeat("\xF0\x9F\x98\x80", 32766), false},
        {"UTF-8 one character over", repeat("\xC3\xA9", 32767), true},
        {"a byte order mark is no character", "\xEF\xBB\xBF" + std::string(32766, 'x'), false},
        {"LF counts two", std::string(16383, '\n') + "x", true},
        {"a Ctrl+Z does not hide the rest", "x\x1A" + std::string(32766, 'x'), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exceedsEditorLimit(c.bytes, limit), c.exceeds) << c.what;
        // The byte bound must lie above even the largest case, or a file the editor can hold would
        // be refused by size alone.
        EXPECT_LT(c.bytes.size(), editorFileSizeBound(limit)) << c.what;
    }
}

TEST(TextFile, EmptyFileLoadsEmptyAndMissingFileCannotOpen) {
    std::string path = scratchFile("empty.txt", "");
    TextFileBytes read = readTextFileBytes(QString::fromStdString(path), 32767);
    EXPECT_EQ(read.status, TextFileStatus::Ok);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_EQ(decodeTextFile(read.bytes).format, newTextFileFormat);

    read = readTextFileBytes(QString::fromStdString(path + ".missing"), 32767);
    EXPECT_EQ(read.status, TextFileStatus::CannotOpen);
    // A directory is passed as the file here; the test only demands some failure, not a particular
    // status.
    read = readTextFileBytes(QString::fromStdString(test::testRoot()), 32767);
    EXPECT_NE(read.status, TextFileStatus::Ok);
}

TEST(TextFile, WriteFailsInMissingDirectoryAndKeepsBackupPermissions) {
    bool notCreated = false;
    EXPECT_FALSE(writeTextFileBytes(QString::fromStdString(test::testRoot() + "/none/x.txt"),
                                    "text", {}, &notCreated));
    EXPECT_TRUE(notCreated); // the editor reports it with text 285

    std::string backup = scratchFile("private.BAK", "old");
    // The target does not exist yet, so the owner-only permissions checked below have to come from
    // this backup.
    QFile::setPermissions(QString::fromStdString(backup), QFile::ReadOwner | QFile::WriteOwner);
    std::string target = backup.substr(0, backup.size() - 4) + ".txt";
    ASSERT_TRUE(
        writeTextFileBytes(QString::fromStdString(target), "new", QString::fromStdString(backup)));
    EXPECT_EQ(fileBytes(target), "new");
    // Keeps Qt's owner, group and other bits and drops the user bits, which describe the current
    // user's access and would spoil the comparison.
    const auto modeBits = QFileDevice::Permissions(0x7077);
    EXPECT_EQ(QFile::permissions(QString::fromStdString(target)) & modeBits,
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST(TextFile, ShortWriteFailsAndKeepsTheOldFile) {
    // A file size limit cuts the write short, as a full disk would.
    std::string path = scratchFile("short.txt", "old contents");
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process; when it is ignored, the write past the limit returns an
    // error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit drops, so it can be raised again without privileges. At 64 bytes the old
    // contents fit but the 500 new bytes do not.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writeTextFileBytes(QString::fromStdString(path), std::string(500, 'x'));
    // The limit applies to the whole process, so it is restored before the checks, which may
    // themselves write output.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(fileBytes(path), "old contents");
}

} // namespace
} // namespace tarn
