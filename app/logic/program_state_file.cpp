/*
 * Converts the program state between memory and a versioned binary file, with a companion file for
 * paths too long for their fixed fields. Reading loads both files, parses the settings block, then
 * the window records and recent files, and fills empty path fields from the companion. Two older
 * versions carry only settings here and are laid over the defaults. Writing produces the current
 * version and keys each long path by its kind and record position, so both directions must count
 * records alike. A stamp of the state file's bytes in the companion tells whether the two belong
 * together.
 */
#include "app/logic/program_state_file.h"

#include "core/binary_io.h"
#include "core/block_checksum.h"
#include "editors/logic/search_settings.h"
#include "folder/folder_header.h"
#include "platform/posix_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace tarn {
namespace {

// The sum of the three fields below: 80 + 41 + 260 = 381. Version 5049 entries lack the long path,
// which leaves 80 + 41 = 121.
constexpr std::size_t recentEntrySize = 381;
constexpr std::size_t recentEntrySize5049 = 121;
constexpr std::size_t recentPathSize = 80;
constexpr std::size_t recentTitleSize = 41;
constexpr std::size_t recentLongPathSize = 260;
constexpr std::size_t settings5048Size = 832;
constexpr std::size_t settings5047Size = 830;
// The restore flag of the general options, inside the block.
constexpr std::size_t restoreFlagOffset = 238;

// The companion file of long paths: version word, the state file's stamp (8 bytes),
// entry count, then per entry its kind, record position and length (words) and the
// path's bytes; one checksum word over everything before it.
constexpr std::uint16_t longPathsVersion = 1;
// Far beyond any state file or companion (a few kilobytes): anything larger is not one.
constexpr std::size_t largestStateFile = std::size_t(1) << 24;
// Must stay below 65536, because a companion entry stores the length in one word.
constexpr std::size_t longestPath = 4096;
// These numbers are stored in the companion, so changing one makes existing companions unreadable
// for that kind of path.
enum LongPathKind : std::uint16_t { windowPath = 1, recentPath = 2, recentLongPath = 3 };
using LongPaths = std::map<std::pair<std::uint16_t, std::uint16_t>, std::string>;

// FNV-1a over the state file's bytes: ties a companion to the one state file it was
// written with.
std::uint64_t contentStamp(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // The xor comes before the multiplication; the other order gives different stamps, and
    // companions already on disk would no longer match.
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// All or nothing: each failed check returns the empty map, and the entries gathered in the second
// map are handed out only when all of them were read. The caller then sees long paths as simply
// not known.
LongPaths parseLongPaths(const std::vector<std::uint8_t>& companion,
                         const std::vector<std::uint8_t>& stateBytes) {
    LongPaths paths;
    // The smallest companion has a version (2), a stamp (8), a count (2) and the checksum (2), 14
    // bytes in all. The fixed reads below rely on this.
    if (companion.size() < 14)
        return paths;
    const std::size_t end = companion.size() - 2;
    if (getWord(companion.data() + end) != blockChecksum(companion.data(), end) ||
        getWord(companion.data()) != longPathsVersion)
        return paths;
    std::uint64_t stamp = 0;
    // Lowest byte first, as serializeProgramState writes it.
    for (int i = 0; i < 8; ++i)
        stamp |= std::uint64_t(companion[2 + i]) << (8 * i);
    // A companion written with another state file would give its paths to the wrong records, since
    // entries are tied to positions only.
    if (stamp != contentStamp(stateBytes))
        return paths;
    const std::uint16_t count = getWord(companion.data() + 10);
    std::size_t at = 12;
    LongPaths read;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (at + 6 > end)
            return paths;
        const std::uint16_t kind = getWord(companion.data() + at);
        const std::uint16_t index = getWord(companion.data() + at + 2);
        const std::uint16_t length = getWord(companion.data() + at + 4);
        at += 6;
        // The end lies before the checksum word, so a path can reach up to the checksum but not
        // into it.
        if (at + length > end)
            return paths;
        read[{kind, index}] =
            std::string(reinterpret_cast<const char*>(companion.data() + at), length);
        at += length;
    }
    return read;
}

std::string longPath(const LongPaths& paths, std::uint16_t kind, std::size_t index) {
    auto found = paths.find({kind, std::uint16_t(index)});
    return found == paths.end() ? std::string() : found->second;
}

// A settings block of an older version laid over the defaults' bytes as its layout
// says; the result's printing options are the defaults.
TProgramStateBlock convertOldBlock(std::uint16_t version, const std::uint8_t* old) {
    // Starting from the defaults' bytes gives every setting the old block does not cover a valid
    // value.
    std::uint8_t image[TProgramStateBlock::size];
    TProgramStateBlock::defaults().write(image);
    if (version == programStateVersion5048) {
        std::memcpy(image, old, generalOptionsSize);
        // The current field has 88 bytes and this version supplies 62, so the last 26 keep their
        // defaults.
        std::memcpy(image + TProgramStateBlock::newFolderDefaultsOffset, old + 240, 62);
        std::memcpy(image + TProgramStateBlock::searchSettingsOffset, old + 302, 458);
    } else {
        std::memcpy(image, old, restoreFlagOffset);
        std::memcpy(image + TProgramStateBlock::newFolderDefaultsOffset, old + restoreFlagOffset,
                    settings5047Size - restoreFlagOffset);
    }
    TProgramStateBlock block = TProgramStateBlock::read(image);
    // No restore flag is taken from a 5047 block, so restoring is switched off instead of
    // following the default.
    if (version == programStateVersion5047)
        block.options.restoreDesktop = 0;
    block.options.printingOptions = defaultPrintingOptions();
    // Parsing ends after an old block, so the counts must agree with the empty lists.
    block.windowCount = 0;
    block.recentCount = 0;
    return block;
}

} // namespace

TProgramStateBlock TProgramStateBlock::defaults() {
    TProgramStateBlock block;
    block.options = GeneralOptions::defaults();
    block.newFolderDefaults = TFolderHeader::builtInDefaults();
    writeSearchSettings(TSearchSettings{}, block.searchSettings.data());
    return block;
}

// Reads at fixed offsets without a length check; the caller must supply a whole block of the
// declared size.
TProgramStateBlock TProgramStateBlock::read(const std::uint8_t* p) {
    TProgramStateBlock block;
    block.options = GeneralOptions::read(p);
    std::memcpy(block.newFolderDefaults.data(), p + newFolderDefaultsOffset, 88);
    std::memcpy(block.searchSettings.data(), p + searchSettingsOffset, searchSettingsSize);
    block.notMaximized = getWord(p + 920);
    block.frameX = getShort(p + 922);
    block.frameY = getShort(p + 924);
    block.frameWidth = getShort(p + 926);
    block.frameHeight = getShort(p + 928);
    block.windowCount = getWord(p + 930);
    block.recentCount = getWord(p + 932);
    return block;
}

void TProgramStateBlock::write(std::uint8_t* p) const {
    // Callers may pass an uninitialised buffer; clearing it first keeps stray memory out of the
    // file wherever no field is written.
    std::memset(p, 0, size);
    options.write(p);
    std::memcpy(p + newFolderDefaultsOffset, newFolderDefaults.data(), 88);
    std::memcpy(p + searchSettingsOffset, searchSettings.data(), searchSettingsSize);
    putWord(p + 920, notMaximized);
    putWord(p + 922, std::uint16_t(frameX));
    putWord(p + 924, std::uint16_t(frameY));
    putWord(p + 926, std::uint16_t(frameWidth));
    putWord(p + 928, std::uint16_t(frameHeight));
    putWord(p + 930, windowCount);
    putWord(p + 932, recentCount);
}

std::string longPathsFileName(const std::string& stateFile) {
    return stateFile + ".paths";
}

StateFileReading parseProgramState(const std::vector<std::uint8_t>& bytes,
                                   const std::vector<std::uint8_t>& companion) {
    StateFileReading reading;
    // Drops whatever was parsed so far, so that a file broken halfway gives an empty state and not
    // a partial one.
    const auto fail = [&](StateFileStatus status) {
        reading.status = status;
        reading.state = TProgramState{};
        return reading;
    };
    BlockReader in(bytes);
    std::uint16_t version = 0;
    if (!in.word(version))
        return fail(StateFileStatus::damaged);
    TProgramState& state = reading.state;
    state.version = version;
    switch (version) {
    case programStateVersion5047:
    case programStateVersion5048: {
        const std::size_t size =
            version == programStateVersion5048 ? settings5048Size : settings5047Size;
        const std::uint8_t* old = in.block(size);
        if (!old)
            return fail(StateFileStatus::damaged);
        state.block = convertOldBlock(version, old);
        reading.status = StateFileStatus::read;
        return reading;
    }
    // Both versions share the block and window record layouts; they differ only in the size of a
    // recent file entry.
    case programStateVersion5049:
    case programStateVersion:
        break;
    default:
        return fail(StateFileStatus::unknownVersion);
    }
    const std::uint8_t* block = in.block(TProgramStateBlock::size);
    if (!block)
        return fail(StateFileStatus::damaged);
    state.block = TProgramStateBlock::read(block);
    // The stamp covers the whole state file, version word included, so all the bytes are passed
    // and not just the block.
    const LongPaths paths = parseLongPaths(companion, bytes);
    // Window records are in the file only when this flag is set. Without it the recent entries
    // follow the block directly, whatever the window count says.
    if (state.block.options.restoreDesktop != 0) {
        for (std::size_t i = 0; i < state.block.windowCount; ++i) {
            const std::uint8_t* record = in.block(TDskFile::size);
            if (!record)
                return fail(StateFileStatus::damaged);
            TDskFile window = TDskFile::read(record);
            // The lookup uses the position in the file, not in the list being built: if record 0
            // is dropped for want of a path, record 1 is still looked up as 1 although it becomes
            // the first window. The list may therefore end up shorter than windowCount.
            if (window.path.empty())
                window.path = longPath(paths, windowPath, i);
            if (!window.path.empty())
                state.windows.push_back(std::move(window));
        }
    }
    const std::size_t entrySize =
        version == programStateVersion ? recentEntrySize : recentEntrySize5049;
    for (std::size_t i = 0; i < state.block.recentCount; ++i) {
        const std::uint8_t* entry = in.block(entrySize);
        if (!entry)
            return fail(StateFileStatus::damaged);
        TRecentFileEntry recent;
        recent.path = getFixedText(entry, recentPathSize);
        recent.title = getFixedText(entry + recentPathSize, recentTitleSize);
        // Version 5049 has no such field; reading it there would run past the 121-byte entry.
        if (version == programStateVersion)
            recent.longPath =
                getFixedText(entry + recentPathSize + recentTitleSize, recentLongPathSize);
        // An empty field may stand for a path that did not fit, so the companion is asked before
        // the entry is given up.
        if (recent.path.empty())
            recent.path = longPath(paths, recentPath, i);
        if (recent.longPath.empty())
            recent.longPath = longPath(paths, recentLongPath, i);
        // A path too long for its field may still be whole in the long name.
        if (recent.path.empty())
            recent.path = recent.longPath;
        if (!recent.path.empty())
            state.recent.push_back(std::move(recent));
    }
    reading.status = StateFileStatus::read;
    return reading;
}

StateFileReading readProgramStateFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    bool missing = false;
    if (!readWholeFile(path, bytes, largestStateFile, missing)) {
        StateFileReading reading;
        // A missing file is told apart from one that exists but cannot be used, such as on a first
        // start.
        reading.status = missing ? StateFileStatus::missing : StateFileStatus::damaged;
        return reading;
    }
    std::vector<std::uint8_t> companion;
    bool companionMissing = false;
    // Failing to read the companion is no error: the state still loads, without the paths that
    // only the companion holds.
    if (!readWholeFile(longPathsFileName(path), companion, largestStateFile, companionMissing))
        companion.clear();
    return parseProgramState(bytes, companion);
}

// Writes the current version whatever version the state was read from. The companion comes back
// empty when every path fits its field, which tells the caller that none is needed.
std::vector<std::uint8_t> serializeProgramState(const TProgramState& state,
                                                std::vector<std::uint8_t>& companion) {
    std::vector<std::uint8_t> out;
    LongPaths paths;
    appendWord(out, programStateVersion);
    TProgramStateBlock block = state.block;
    const bool withWindows = block.options.restoreDesktop != 0;
    // Both counts come from the lists, not from the caller's block, and the loops below run up to
    // these stored counts, so the number of records always agrees with the count in the file.
    block.windowCount = withWindows ? std::uint16_t(state.windows.size()) : 0;
    block.recentCount = std::uint16_t(state.recent.size());
    std::uint8_t settings[TProgramStateBlock::size];
    block.write(settings);
    appendBlock(out, settings, sizeof settings);
    for (std::size_t i = 0; i < block.windowCount; ++i) {
        const TDskFile& window = state.windows[i];
        std::uint8_t record[TDskFile::size];
        window.write(record);
        if (!window.pathFits())
            paths[{windowPath, std::uint16_t(i)}] = window.path;
        appendBlock(out, record, sizeof record);
    }
    for (std::size_t i = 0; i < block.recentCount; ++i) {
        const TRecentFileEntry& recent = state.recent[i];
        std::uint8_t entry[recentEntrySize];
        const auto put = [&](std::size_t offset, std::size_t size, const std::string& text,
                             LongPathKind kind) {
            // One byte is kept for the terminating zero: the 80-byte field takes up to 79 bytes,
            // the 260-byte field up to 259. A longer path goes whole to the companion and leaves
            // its field empty.
            const bool fits = text.size() < size;
            putFixedText(entry + offset, size, fits ? std::string_view(text) : std::string_view());
            if (!fits)
                paths[{kind, std::uint16_t(i)}] = text;
        };
        put(0, recentPathSize, recent.path, recentPath);
        // The title is a menu text of at most 40 characters: cutting it loses no file.
        putFixedText(entry + recentPathSize, recentTitleSize, recent.title);
        put(recentPathSize + recentTitleSize, recentLongPathSize, recent.longPath, recentLongPath);
        appendBlock(out, entry, sizeof entry);
    }
    companion.clear();
    if (!paths.empty()) {
        appendWord(companion, longPathsVersion);
        // Taken only now that the state bytes are complete; anything appended to them later would
        // make the companion unusable.
        const std::uint64_t stamp = contentStamp(out);
        for (int i = 0; i < 8; ++i)
            companion.push_back(std::uint8_t(stamp >> (8 * i)));
        std::size_t count = 0;
        std::vector<std::uint8_t> entries;
        // Entries are gathered apart because the count stands before them and is known only after
        // overlong paths have been left out.
        for (const auto& [key, path] : paths) {
            if (path.size() > longestPath)
                continue;
            appendWord(entries, key.first);
            appendWord(entries, key.second);
            appendWord(entries, std::uint16_t(path.size()));
            entries.insert(entries.end(), path.begin(), path.end());
            ++count;
        }
        appendWord(companion, std::uint16_t(count));
        companion.insert(companion.end(), entries.begin(), entries.end());
        // The checksum is computed before the word is appended, so it covers everything but
        // itself, as parseLongPaths expects.
        appendWord(companion, blockChecksum(companion.data(), companion.size()));
    }
    return out;
}

bool writeProgramStateFile(const std::string& path, const TProgramState& state) {
    std::vector<std::uint8_t> companion;
    const std::vector<std::uint8_t> bytes = serializeProgramState(state, companion);
    const std::string companionName = longPathsFileName(path);
    // The companion goes first: until the state file is replaced it does not match it
    // and is ignored, so a crash between the two leaves a consistent pair.
    if (!companion.empty())
        replaceFileContents(companionName, companion.data(), companion.size());
    // Only this write decides the result. A companion that could not be written costs the long
    // paths, not the rest of the state.
    if (!replaceFileContents(path, bytes.data(), bytes.size()))
        return false;
    // Removed only after the new state file is in place, since until then the previous one may
    // still need its companion.
    if (companion.empty())
        ::unlink(companionName.c_str());
    return true;
}

} // namespace tarn
