/*
 * Turns a folder's header and the editor state of its topics into the bytes of its desktop file,
 * and brings them back when the folder is read. For writing, the window rectangle is refreshed,
 * the kept topics are serialized in fixed-size chunks and the file is replaced. For reading, a DSK
 * file is taken over first, then the bytes are parsed into a TFolderDesktop, from which either the
 * header or the topic records are copied into the folder. Parser and serializer share the size
 * constants, so a change of layout must be made on both sides and needs its own version number.
 */
#include "folder/folder_desktop.h"

#include "core/binary_io.h"
#include "core/block_checksum.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folder/folder_document.h"
#include "folder/folder_file.h"
#include "platform/posix_io.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr std::uint16_t textCannotWriteDesktop = 174;
constexpr std::size_t nameFieldSize = 256;
constexpr std::size_t entrySize = nameFieldSize + TTopicRecord::size; // 292
constexpr std::size_t entrySize6048 = nameFieldSize + 32;             // 288
constexpr std::size_t entriesPerChunk = 5;
constexpr std::size_t entriesPerChunk6049 = 50;
// Larger than any desktop file of a folder (at most a few thousand topics).
constexpr std::size_t largestDesktopFile = std::size_t(1) << 26;

// The four known versions are consecutive, 6047 to 6050, so a range test is enough.
bool knownDesktopVersion(std::uint16_t version) {
    return version >= folderDesktopVersion6047 && version <= folderDesktopVersion;
}

} // namespace

std::string folderDesktopName(const std::string& folderFile) {
    return withExtension(folderFile, "tdk");
}

DesktopFileStatus parseFolderDesktop(const std::vector<std::uint8_t>& bytes,
                                     TFolderDesktop& desktop) {
    desktop = TFolderDesktop{};
    BlockReader in(bytes);
    std::uint16_t version = 0;
    if (!in.word(version))
        return DesktopFileStatus::damaged;
    if (!knownDesktopVersion(version))
        return DesktopFileStatus::unknownVersion;
    desktop.version = version;
    // Versions 6047 and 6048 carry the shorter header, 6049 and 6050 the full one. The size must
    // be settled before the block is fetched, because the block is taken at exactly that length.
    const bool oldHeader = version <= folderDesktopVersion6048;
    const std::size_t headerSize = oldHeader ? TFolderHeader::oldSize : TFolderHeader::size;
    const std::uint8_t* header = in.block(headerSize);
    if (!header)
        return DesktopFileStatus::damaged;
    if (oldHeader)
        desktop.header.readOldFrom(header);
    else
        desktop.header.readFrom(header);
    // A 6047 file ends with its header, so no chunk is looked for.
    if (version == folderDesktopVersion6047)
        return DesktopFileStatus::read;
    // Only 6050 uses chunks of five entries; 6048 and 6049 use fifty. The entry size changes
    // separately: a 6050 chunk is 4 + 5 * 292 = 1464 bytes, a 6049 chunk 4 + 50 * 292 = 14604 and
    // a 6048 chunk 4 + 50 * 288 = 14404.
    const std::size_t perChunk =
        version == folderDesktopVersion ? entriesPerChunk : entriesPerChunk6049;
    const std::size_t oneEntry = version == folderDesktopVersion6048 ? entrySize6048 : entrySize;
    for (;;) {
        // A chunk is fetched at its full size however few entries it holds. When that fails the
        // loop ends, and the entries gathered so far still count as read.
        const std::uint8_t* chunk = in.block(4 + perChunk * oneEntry);
        if (!chunk)
            break;
        const std::uint16_t last = getWord(chunk);
        const std::uint16_t count = getWord(chunk + 2);
        // A count above the chunk's capacity would send the entry pointer past the end of the
        // block.
        if (count > perChunk)
            break;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = chunk + 4 + i * oneEntry;
            TFolderDesktopEntry read;
            read.name = getFixedText(entry, nameFieldSize);
            if (version == folderDesktopVersion6048)
                read.record.readShortFrom(entry + nameFieldSize);
            else
                read.record.readFrom(entry + nameFieldSize);
            desktop.entries.push_back(std::move(read));
        }
        if (last != 0)
            break;
    }
    return DesktopFileStatus::read;
}

DesktopFileStatus readFolderDesktopFile(const std::string& path, TFolderDesktop& desktop) {
    std::vector<std::uint8_t> bytes;
    bool missing = false;
    if (!readWholeFile(path, bytes, largestDesktopFile, missing)) {
        // The caller's structure is emptied here too, so a failed read leaves nothing from an
        // earlier one.
        desktop = TFolderDesktop{};
        return missing ? DesktopFileStatus::missing : DesktopFileStatus::damaged;
    }
    return parseFolderDesktop(bytes, desktop);
}

void takeOverOldDesktopFile(const std::string& folderFile) {
    const std::string current = folderDesktopName(folderFile);
    if (fileExists(current))
        return;
    // Both spellings are tried because file names can be case-sensitive. A file that has an
    // unknown version, or that cannot be renamed, lets the loop go on to the next spelling.
    for (const char* extension : {"DSK", "dsk"}) {
        const std::string old = withExtension(folderFile, extension);
        const int fd = openRegularFile(old, O_RDONLY);
        if (fd < 0)
            continue;
        std::uint8_t word[2];
        // Only the version word is examined here; the header's condition comes to light when the
        // renamed file is parsed.
        const bool known = readFully(fd, word, 2) == 2 && knownDesktopVersion(getWord(word));
        ::close(fd);
        if (known && renameNoReplace(old, current))
            return;
    }
}

// With zero state flags and a selection from 10 to 20, a topic is kept only if openAtLastPosition
// is set; any nonzero state flag keeps it regardless.
bool topicKeptInDesktop(const TTopicRecord& record, const TFolderHeader& header) {
    if (record.stateFlags != 0)
        return true;
    return header.openAtLastPosition != 0 &&
           (record.windowPositionSet() || record.selectionStart != 0 || record.selectionEnd != 0);
}

std::vector<std::uint8_t> serializeFolderDesktop(const TFolderData& folder) {
    std::vector<std::uint8_t> out;
    appendWord(out, folderDesktopVersion);
    const auto header = folder.header.bytes();
    appendBlock(out, header.data(), header.size());
    const std::vector<VTopic*>& topics = folder.topics.list();
    if (topics.empty())
        return out;
    // The kept topics are gathered first because each chunk has to say whether it is the last.
    // Topics without info are passed over.
    std::vector<const VTopic*> kept;
    for (const VTopic* topic : topics)
        if (topic->info && topicKeptInDesktop(topic->info->record, folder.header))
            kept.push_back(topic);
    std::size_t next = 0;
    // The body runs at least once, so a folder with topics but none worth keeping still gets one
    // chunk with count 0 and the last mark set. Seven kept topics give a chunk of 5 with mark 0
    // and a chunk of 2 with mark 1.
    do {
        const std::size_t count = std::min(entriesPerChunk, kept.size() - next);
        // Unused entries stay zero, but their space is written, since the reader expects full-size
        // chunks.
        std::vector<std::uint8_t> chunk(4 + entriesPerChunk * entrySize, 0);
        putWord(chunk.data(), next + count >= kept.size() ? 1 : 0);
        putWord(chunk.data() + 2, std::uint16_t(count));
        for (std::size_t i = 0; i < count; ++i) {
            const VTopic* topic = kept[next + i];
            std::uint8_t* entry = chunk.data() + 4 + i * entrySize;
            putFixedText(entry, nameFieldSize, topic->name());
            topic->info->record.writeTo(entry + nameFieldSize);
        }
        appendBlock(out, chunk.data(), chunk.size());
        next += count;
    } while (next < kept.size());
    return out;
}

bool writeFolderDesktop(TFolderDocument& folder) {
    // This must come before serializing, which copies the header as it stands.
    folder.updateWindowRect();
    const std::string name = folderDesktopName(folder.fileName());
    const std::vector<std::uint8_t> bytes = serializeFolderDesktop(folder.data());
    if (!replaceFileContents(name, bytes.data(), bytes.size())) {
        warningBox(loadText(textCannotWriteDesktop), name.c_str());
        return false;
    }
    // The mark is cleared only after the file has been written, so a failed attempt leaves the
    // desktop state pending.
    folder.setDesktopChanged(false);
    return true;
}

void deleteFolderDesktop(const std::string& folderFile) {
    ::unlink(folderDesktopName(folderFile).c_str());
}

// The result is true on every path: a desktop file that cannot be used does not stop the folder
// from being read. Each call reads the file anew and applies just the part asked for.
bool applyFolderDesktop(TFolderData& folder, FolderDesktopPart part) {
    // Only a folder file has a desktop file beside it.
    if (folder.fileName.empty() || folder.fileName[0] != '/')
        return true;
    takeOverOldDesktopFile(folder.fileName);
    TFolderDesktop desktop;
    if (readFolderDesktopFile(folderDesktopName(folder.fileName), desktop) !=
        DesktopFileStatus::read)
        return true;
    if (part == FolderDesktopPart::header) {
        // userOrder is saved around the assignment because the desktop file's header would
        // otherwise overwrite the folder's own setting.
        const std::int16_t userOrder = folder.header.userOrder;
        folder.header = desktop.header;
        folder.header.userOrder = userOrder;
        return true;
    }
    const bool withIconPlace = desktop.version >= folderDesktopVersion6049;
    for (const TFolderDesktopEntry& entry : desktop.entries) {
        // Entries are matched by topic name, so one whose topic has gone from the folder is
        // skipped.
        TTopicRecord* record = folder.topics.recordOf(entry.name);
        if (!record)
            continue;
        // Only these words are copied; the record's other words keep what the folder file gave
        // them, apart from the three fields set below.
        for (int word = 2; word <= 7; ++word)
            record->setWord(word, entry.record.word(word));
        record->stateFlags = entry.record.stateFlags;
        record->desktopValue1 = withIconPlace ? entry.record.desktopValue1 : std::int16_t(-1);
        record->desktopValue2 = withIconPlace ? entry.record.desktopValue2 : std::int16_t(-1);
    }
    return true;
}

} // namespace tarn
