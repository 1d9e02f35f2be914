/*
 * Checks how TFolderHeader turns into its 834-byte block and back. Fields set by name are looked
 * up in the output of bytes() at the offsets of test::headerAt, so a moved field shows up as a
 * wrong value. Other tests go the opposite way: they fill a block with a byte pattern, read it in
 * and compare what bytes() returns, for the present layout and for an older one of 746 bytes. The
 * last two cover the defaults of a new folder and the rules for storing a title.
 */
#include "folder/folder_header.h"
#include "tests/folder/folder_builder.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::FolderFileDescription;
namespace at = test::headerAt;

// Joins two bytes, low byte first: 0xF0 followed by 0xFF gives 0xFFF0. The byte after offset is
// read too, so offset may be 832 at most.
std::uint16_t wordAt(const std::array<std::uint8_t, 834>& b, std::size_t offset) {
    return std::uint16_t(b[offset] | (b[offset + 1] << 8));
}

TEST(FolderHeader, NamedFieldsSitAtTheirOffsets) {
    TFolderHeader h;
    h.newTopicWordWrap = 0x0101;
    h.newTopicAutoIndent = 0x0202;
    h.editorFont.height = -16;
    h.editorFont.weight = 700;
    h.editorFont.pitchAndFamily = 0x22;
    h.editorFont.faceName.assign("Courier New");
    h.editorFontPoints = 12;
    h.tabSize = 4;
    h.restoreDesktop = 99;
    h.userOrder = 1;
    h.noOpenOnAdd = 1;
    h.printTitle.assign("Print me");
    h.printPageBreak = 1;
    h.reservedFlag273 = 1;
    h.miscFlags = 4;
    h.setFolderTitle("Caption");
    h.openAtLastPosition = 1;
    h.openOnTop = 1;
    h.windowRect = {10, 20, 300, 400};
    h.lastTopicRect = {1, 2, 3, 4};
    h.activeTopic.assign("Active");
    h.importPattern.assign("*.TXT");
    h.exportFile.assign("/home/u/out.txt");
    h.prefixFlags = 3;
    h.prefixDateTime = 1;
    h.longDate = 1;
    h.listHScroll = 1;
    h.listFontSize = 14;
    const auto b = h.bytes();

    // Values are compared as unsigned 16-bit patterns, so the font height -16 is expected as
    // 0xFFF0. The rectangles hold four words each, which puts the last number, 400 or 4, at + 6.
    const struct {
        std::size_t offset;
        std::uint16_t value;
    } words[] = {{at::newTopicWordWrap, 0x0101},
                 {at::newTopicAutoIndent, 0x0202},
                 {at::editorFont, 0xFFF0},
                 {at::editorFont + 8, 700},
                 {at::editorFontPoints, 12},
                 {at::tabSize, 4},
                 {at::restoreDesktop, 99},
                 {at::userOrder, 1},
                 {at::noOpenOnAdd, 1},
                 {at::printPageBreak, 1},
                 {at::reservedFlag, 1},
                 {at::openAtLastPosition, 1},
                 {at::openOnTop, 1},
                 {at::windowRect, 10},
                 {at::windowRect + 6, 400},
                 {at::lastTopicRect + 6, 4},
                 {at::prefixDateTime, 1},
                 {at::longDate, 1},
                 {at::listHScroll, 1},
                 {at::listFontSize, 14}};
    for (const auto& w : words)
        EXPECT_EQ(wordAt(b, w.offset), w.value) << "offset " << w.offset;
    // These three fields are compared as single bytes, because a word read would mix in the byte
    // that follows.
    EXPECT_EQ(b[at::editorFont + 17], 0x22);
    EXPECT_EQ(b[at::miscFlags], 4);
    EXPECT_EQ(b[at::prefixFlags], 3);
    const struct {
        std::size_t offset;
        const char* text;
    } texts[] = {{at::faceName, "Courier New"}, {at::printTitle, "Print me"},
                 {at::folderTitle, "Caption"},  {at::activeTopic, "Active"},
                 {at::importPattern, "*.TXT"},  {at::exportFile, "/home/u/out.txt"}};
    // The comparison stops at the first zero byte, so it proves the text and its end but nothing
    // about the rest of the field.
    for (const auto& t : texts)
        EXPECT_STREQ(reinterpret_cast<const char*>(&b[t.offset]), t.text) << t.offset;
}

TEST(FolderHeader, EveryByteSurvivesReadAndWrite) {
    // Reserved ranges and the bytes after the zero of text fields are carried as read.
    std::array<std::uint8_t, 834> in{};
    // Since 7 is odd, the values repeat only after 256 bytes (3, 10, 17 and so on), so a range
    // copied a few bytes off cannot match.
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = std::uint8_t(i * 7 + 3);
    TFolderHeader h;
    h.readFrom(in.data());
    EXPECT_EQ(h.bytes(), in);
}

TEST(FolderHeader, OldHeaderMovesToItsNewPlaces) {
    std::uint8_t old[746];
    // The values run from 1 to 251 and are never 0, so a zero in the result cannot be a copied
    // byte.
    for (std::size_t i = 0; i < sizeof old; ++i)
        old[i] = std::uint8_t(i % 251 + 1);
    TFolderHeader h;
    h.readOldFrom(old);
    const auto b = h.bytes();
    for (std::size_t i = 0; i < 62; ++i)
        ASSERT_EQ(b[i], old[i]) << i;
    for (std::size_t i = 62; i < 88; ++i)
        ASSERT_EQ(b[i], 0) << i; // noOpenOnAdd and the reserved 24 bytes did not exist
    // The 26 new bytes push the rest up: old byte 62 lands at 88 and old byte 745 at 771. What
    // follows is zero except for the list font size of 10.
    for (std::size_t i = 62; i < 746; ++i)
        ASSERT_EQ(b[i + 26], old[i]) << i;
    for (std::size_t i = 772; i < 834; ++i)
        ASSERT_EQ(b[i], i == at::listFontSize ? 10 : 0) << i;
}

TEST(FolderHeader, NewFolderDefaults) {
    EXPECT_EQ(TFolderHeader::forNewFolder().bytes(), FolderFileDescription::newFolderHeader());
    TFolderHeader programDefaults = TFolderHeader::forNewFolder();
    programDefaults.tabSize = 3;
    programDefaults.editorFont.faceName.assign("Mono");
    // Only the two changed settings differ from a plain new header. They must come through the
    // defaults block, while the window rectangle stays unset.
    auto defaults = programDefaults.defaults();
    TFolderHeader h = TFolderHeader::forNewFolder(defaults.data());
    EXPECT_EQ(h.tabSize, 3);
    EXPECT_EQ(h.editorFont.faceName.str(), "Mono");
    EXPECT_TRUE(h.windowRect.isNotSet());
    EXPECT_EQ(h.listFontSize, 10);
}

TEST(FolderHeader, TitleRules) {
    TFolderHeader h;
    const struct {
        std::string in;
        std::string stored;
        bool whole;
    } cases[] = {{"Projects", "Projects", true},
                 {"Untitled", "", true},
                 {"UNTITLED", "", true},
                 {"Untitled 2", "Untitled 2", true},
                 {std::string(45, 't'), std::string(40, 't'), false}};
    // One header serves all cases, so "Untitled" must also wipe the "Projects" stored before it.
    // The result is false only for the title cut from 45 to 40 characters; a title stored as empty
    // still counts as whole.
    for (const auto& c : cases) {
        EXPECT_EQ(h.setFolderTitle(c.in), c.whole) << c.in;
        EXPECT_EQ(h.folderTitle.str(), c.stored);
    }
}

} // namespace
} // namespace tarn
