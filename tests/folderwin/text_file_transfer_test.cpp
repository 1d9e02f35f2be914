// The text-file classes of import and export and the transfer options records, headless.
#include "core/general_options.h"
#include "folderwin/logic/text_file_reader.h"
#include "folderwin/logic/text_file_writer.h"
#include "folderwin/logic/transfer_options.h"
#include "tests/support/test_environment.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {
namespace {

// The static directory is made on the first call and shared by the later ones, so a name used
// twice replaces the earlier file. The stream is a temporary: it is flushed and closed at the end
// of its statement, before the path goes back to a caller that opens it.
std::string writeScratch(const std::string& name, const std::string& bytes) {
    static const std::string directory = test::makeScratchDirectory("textfiles");
    const std::string path = directory + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads up to the first result of 0, so a blank line must count its line break to be told from the
// end. The size is that of the whole buffer: with 5 a piece holds at most 4 bytes.
std::vector<std::string> linesOf(TTextFileReader& reader, std::size_t size = 32767) {
    std::vector<std::string> lines;
    std::vector<char> buffer(size);
    while (std::size_t n = reader.readLine(buffer.data(), size))
        lines.emplace_back(buffer.data(), n);
    return lines;
}

TEST(TextFileReader, LinesRunAcrossBlockBorders) {
    // A line that begins 5 bytes before the first block's end.
    const std::string first(TTextFileReader::blockSize - 6, 'a');
    // The first line and its "\n" take blockSize - 5 bytes, so "01234" ends the first block and
    // the other seven bytes of this line open the second.
    const std::string across = "0123456789\r\n";
    const std::string bytes = first + "\n" + across + "end";
    TTextFileReader reader;
    ASSERT_TRUE(reader.open(writeScratch("border.txt", bytes)));
    const std::int64_t secondLine = std::int64_t(first.size() + 1);
    const std::vector<std::string> lines = linesOf(reader);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], across);
    EXPECT_EQ(lines[2], "end");
    // Back to a line in the earlier block.
    ASSERT_TRUE(reader.seek(secondLine));
    std::vector<char> buffer(100);
    ASSERT_EQ(reader.readLine(buffer.data(), buffer.size()), across.size());
    // The position counts file bytes, line breaks included: the start of the second line plus its
    // 12 bytes.
    EXPECT_EQ(reader.position(), secondLine + std::int64_t(across.size()));
    EXPECT_TRUE(reader.looksLikeText());
}

TEST(TextFileReader, LinesSeenInPlaceAreTheLinesReadIntoABuffer) {
    // Short lines, one across the first block's end, one longer than the buffer (in
    // UTF-8 pieces), and a last line without a line break.
    std::string bytes;
    for (int i = 0; bytes.size() < TTextFileReader::blockSize - 3; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    bytes += "across the border\r\n";
    // These 80 bytes exceed the 25-byte buffers. At 24 bytes a piece they come as 24, 24, 24 and
    // then 8 with the "\n", and 24 falls between two characters, so both modes cut at the same
    // places.
    for (int i = 0; i < 40; ++i)
        bytes += "\xC3\xA9";
    bytes += "\nshort\n\nend";
    const std::string path = writeScratch("inplace.txt", bytes);
    for (const bool utf8 : {false, true}) {
        TTextFileReader copying, viewing;
        ASSERT_TRUE(copying.open(path));
        ASSERT_TRUE(viewing.open(path));
        copying.setUtf8(utf8);
        viewing.setUtf8(utf8);
        std::vector<char> a(25), b(25);
        std::string joined;
        // The loop has no bound of its own. The end is compared like any other piece: when the
        // copying reader returns 0, the view must be empty and the positions equal before the
        // break is reached.
        for (int piece = 0;; ++piece) {
            const std::size_t n = copying.readLine(a.data(), a.size());
            const std::string_view seen = viewing.readLineView(b.data(), b.size());
            ASSERT_EQ(seen, std::string_view(a.data(), n)) << "piece " << piece << " utf8 " << utf8;
            ASSERT_EQ(viewing.position(), copying.position()) << "piece " << piece;
            if (n == 0)
                break;
            joined.append(seen);
            // Going back to a line read in place gives it again.
            if (piece == 3) {
                // The start of the piece is the position after it less its length. The copying
                // reader has not read on, so a still holds the expected bytes, and the second read
                // leaves both readers level again for the next round.
                const std::int64_t at = viewing.position() - std::int64_t(seen.size());
                ASSERT_TRUE(viewing.seek(at));
                EXPECT_EQ(viewing.readLineView(b.data(), b.size()), std::string_view(a.data(), n));
            }
        }
        // The joined pieces must give back the whole file, which shows that no byte was lost or
        // doubled at a block border, at a cut or by the seek.
        EXPECT_EQ(joined, bytes);
    }
}

TEST(TextFileReader, CtrlZAndZeroBytes) {
    // Ten bytes more than a block, so that whatever a case appends lies in the second block.
    const std::string later(TTextFileReader::blockSize + 10, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        bool looksLikeText;
        std::string text; // all lines joined
    };
    // In the first block a Ctrl-Z ends the text, and the file still looks like text if that byte
    // is the last or the last but one. In a later block it is dropped as the closing byte and kept
    // as data elsewhere. A zero byte stays in the text and spoils the look of it just in the first
    // block. Strings with a zero byte are built with a length, as a plain literal would end there.
    const Case cases[] = {
        {"ctrlz at the end", "ab\r\n\x1A", true, "ab\r\n"},
        {"ctrlz one before the end", "ab\x1A\n", true, "ab"},
        {"ctrlz early", std::string("ab\x1A") + "cdef\r\n", false, "ab"},
        {"zero byte", std::string("a\0b\r\n", 5), false, std::string("a\0b\r\n", 5)},
        {"zero byte after the first block", later + std::string("\0", 1), true,
         later + std::string("\0", 1)},
        {"ctrlz closing a later block", later + "\x1A", true, later},
        {"ctrlz inside a later block", later + "\x1A" + "z", true, later + "\x1A" + "z"},
    };
    for (const Case& c : cases) {
        TTextFileReader reader;
        ASSERT_TRUE(reader.open(writeScratch("case.txt", c.bytes))) << c.name;
        std::string text;
        for (const std::string& line : linesOf(reader))
            text += line;
        EXPECT_EQ(reader.looksLikeText(), c.looksLikeText) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(TextFileReader, LongLinesComeInPiecesNeverInsideAUtf8Character) {
    // "é" is two bytes: a piece of 4 bytes (buffer 5) would end inside the third one.
    const std::string bytes = "a\xC3\xA9\xC3\xA9\xC3\xA9\n";
    TTextFileReader reader;
    ASSERT_TRUE(reader.open(writeScratch("utf8.txt", bytes)));
    reader.setUtf8(true);
    // The first piece shrinks to 3 bytes so as not to split the second "é". The next holds two
    // whole characters in exactly 4 bytes, which leaves the line break to come alone.
    EXPECT_EQ(linesOf(reader, 5),
              (std::vector<std::string>{"a\xC3\xA9", "\xC3\xA9\xC3\xA9", "\n"}));
    TTextFileReader bytesReader;
    ASSERT_TRUE(bytesReader.open(writeScratch("utf8.txt", bytes)));
    // Without setUtf8 the piece takes its full 4 bytes and ends with the first byte of a cut
    // character.
    EXPECT_EQ(linesOf(bytesReader, 5).front(), "a\xC3\xA9\xC3");
}

TEST(TextFileWriter, BreaksAtTheColumn) {
    struct Case {
        const char* line;
        int column;
        int tabSize;
        const char* written;
    };
    // Column 10 still holds the ten characters of "alpha beta", and the space at the break is
    // dropped. A word longer than the column is cut, and column 0 breaks nothing. A tab runs to
    // the next tab stop: with stops at 8, "ab" ends at column 10 and "cd" must go down, while with
    // stops at 4 "cd" ends at 9 and fits. A lone CR vanishes, and an empty line without a break
    // writes nothing at all.
    const Case cases[] = {
        {"alpha beta gamma", 10, 8, "alpha beta\r\ngamma\r\n"},
        {"alpha beta gamma\r\n", 0, 8, "alpha beta gamma\r\n"},
        {"alpha beta", 10, 8, "alpha beta\r\n"},
        {"short\n", 10, 8, "short\r\n"},
        {"alpha betagamma", 10, 8, "alpha\r\nbetagamma\r\n"},
        {"abcdefghijkl", 5, 8, "abcde\r\nfghij\r\nkl\r\n"},
        {"\tab cd ef", 10, 8, "\tab\r\ncd ef\r\n"},
        {"\tab cd ef", 10, 4, "\tab cd\r\nef\r\n"},
        {"one\rtwo three four", 8, 8, "onetwo\r\nthree\r\nfour\r\n"},
        {"\r\n", 10, 8, "\r\n"},
        {"", 10, 8, ""},
    };
    for (const Case& c : cases) {
        const std::string path = writeScratch("written.txt", "");
        TTextFileWriter writer;
        ASSERT_TRUE(writer.open(path, false));
        writer.column = c.column;
        writer.tabSize = c.tabSize;
        writer.writeLine(c.line);
        ASSERT_TRUE(writer.close());
        EXPECT_EQ(readAll(path), c.written) << c.line << " at " << c.column;
    }
}

TEST(TextFileWriter, AppendsAndCutsBackToItsOpeningSize) {
    const std::string path = writeScratch("append.txt", "old\r\n");
    TTextFileWriter writer;
    ASSERT_TRUE(writer.open(path, true));
    EXPECT_EQ(writer.sizeAtOpening(), 5);
    writer.writeLine("new");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readAll(path), "old\r\nnew\r\n");
    // Opening again takes a new opening size, now the 10 bytes of both lines, so the cut removes
    // "half" and leaves "new" from the first round.
    ASSERT_TRUE(writer.open(path, true));
    writer.writeLine("half");
    ASSERT_TRUE(writer.truncateToOpeningSize());
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(readAll(path), "old\r\nnew\r\n");
}

TEST(TransferOptions, DefaultsAndBytesInTheGeneralOptions) {
    const GeneralOptions defaults = GeneralOptions::defaults();
    const TImportOptions import = TImportOptions::read(defaults.importOptions.data());
    EXPECT_EQ(import, TImportOptions());
    const TExportOptions exported = TExportOptions::read(defaults.exportOptions.data());
    EXPECT_EQ(exported.delimiterLine, "/**TOPIC**/");
    EXPECT_EQ(exported.column(), 0);

    TExportOptions options;
    options.delimiterLine = "==";
    options.breakLines = 1;
    options.breakColumn = "72";
    options.dashLine = 1;
    // Starts zeroed. The checks below find the delimiter text at 0, flags at 21 and 31 and the
    // column as text at 23, read up to its zero byte.
    std::array<std::uint8_t, exportOptionsSize> bytes{};
    options.write(bytes.data());
    EXPECT_EQ(bytes[0], '=');
    EXPECT_EQ(bytes[21], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 23)), "72");
    EXPECT_EQ(bytes[31], 1);
    EXPECT_EQ(TExportOptions::read(bytes.data()), options);
    EXPECT_EQ(options.column(), 72);

    // The records live at offsets 56 and 119 of the 312 bytes.
    GeneralOptions& general = generalOptions();
    // The general options are shared by the whole process, so the changed records must be put back
    // at the end. The checks in between are EXPECTs, which go on after a failure and so still
    // reach the restore.
    const GeneralOptions saved = general;
    TImportOptions changed;
    changed.delimiterLine = "#TOPIC";
    changed.appendDuplicates = 1;
    setImportOptions(changed);
    setExportOptions(options);
    const auto record = general.toBytes();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 56)), "#TOPIC");
    EXPECT_EQ(record[56 + 23], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 119)), "==");
    EXPECT_EQ(importOptions(), changed);
    general = saved;
}

TEST(TransferOptions, DialogChecks) {
    EXPECT_FALSE(importOptionsAcceptable(TImportOptions()));
    TExportOptions options;
    EXPECT_TRUE(exportOptionsAcceptable(options));
    options.breakLines = 1;
    // With line breaking on, the column text must be a number in range: empty, zero, negative,
    // non-numeric and four-digit entries are refused, while 10 passes below.
    for (const char* column : {"", "0", "-5", "x1", "1000"}) {
        options.breakColumn = column;
        EXPECT_FALSE(exportOptionsAcceptable(options)) << column;
    }
    options.breakColumn = "10";
    EXPECT_TRUE(exportOptionsAcceptable(options));
}

} // namespace
} // namespace tarn
