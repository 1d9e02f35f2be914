#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds folder files for tests from readable descriptions, independently of the
// production reader and writer: every byte is laid out here from the file format's
// tables, so tests can compare the writer's output with it and give the reader files
// of every version (9046 to 9049).
namespace tarn::test {

// Offsets of header fields in the 834-byte header.
namespace headerAt {
inline constexpr std::size_t newTopicWordWrap = 0, newTopicAutoIndent = 2, editorFont = 4,
                             faceName = 22, editorFontPoints = 54, tabSize = 56,
                             restoreDesktop = 58, userOrder = 60, noOpenOnAdd = 62, printTitle = 88,
                             printPageBreak = 169, reservedFlag = 273, miscFlags = 367,
                             folderTitle = 369, openAtLastPosition = 410, openOnTop = 412,
                             windowRect = 414, lastTopicRect = 422, activeTopic = 430,
                             importPattern = 686, exportFile = 692, prefixFlags = 772,
                             prefixDateTime = 774, longDate = 776, listHScroll = 778,
                             listFontSize = 784;
}

// The 18 words of a topic record, as stored.
using RecordWords = std::array<std::uint16_t, 18>;
// A new topic's record: 0, 1, 0x8000, 0, 0x8000, 0, 0, 0, 0xFFFF, 0 x6, 0, 0xFFFF, 0xFFFF.
RecordWords defaultRecordWords();

struct TopicDescription {
    std::string name; // written as it is (Windows-1252 bytes)
    std::string text; // written as it is
    RecordWords words = defaultRecordWords();
};

struct FolderFileDescription {
    std::uint16_t version = 9049;
    std::uint16_t saveCounter = 0;
    // The header in its 834-byte form; 9047/9048 files store its 746-byte form (bytes
    // 0-61 and 88-771), 9046 files none.
    std::array<std::uint8_t, 834> header = newFolderHeader();
    std::vector<TopicDescription> topics;
    std::string trailer; // bytes after the last record

    // A new folder's header: word wrap 1, auto indent 1, tab size 8, reserved flag 1,
    // window rectangle not set, list font size 10.
    static std::array<std::uint8_t, 834> newFolderHeader();

    FolderFileDescription& setHeaderWord(std::size_t offset, std::uint16_t value);
    FolderFileDescription& setHeaderByte(std::size_t offset, std::uint8_t value);
    // Zero-fills size bytes at offset and writes text there.
    FolderFileDescription& setHeaderText(std::size_t offset, std::size_t size,
                                         std::string_view text);
    FolderFileDescription& addTopic(std::string name, std::string text,
                                    RecordWords words = defaultRecordWords());
};

// Where the parts of a built file are.
struct FolderFileLayout {
    std::size_t headerEnd = 0;             // offset of the first topic record
    std::vector<std::size_t> recordStarts; // name length word of each topic
    std::vector<std::size_t> textStarts;   // first text byte of each topic
};

std::string buildFolderFile(const FolderFileDescription& description,
                            FolderFileLayout* layout = nullptr);

// A file descriptor (memfd) holding the bytes, positioned at 0; the caller closes it.
int memoryFile(std::string_view bytes, const char* name = "folder");
// All bytes of an fd, read from offset 0.
std::string readAll(int fd);
// Writes bytes to a file at path (created or truncated).
void writeFile(const std::string& path, std::string_view bytes);

} // namespace tarn::test
