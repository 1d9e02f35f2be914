#pragma once

#include "app/logic/dsk_file.h"
#include "core/general_options.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The program state file (tarnfolders.prf in the settings directory): the general
// options, the defaults for new folders, the last search settings, the frame's
// placement, the windows to reopen and the recently used files. Version 5050 is written;
// 5049, 5048 and 5047 are read. Every block is followed by its checksum word
// (core/block_checksum.h).
//
// Paths that do not fit their fixed fields are never cut: the field is left empty and
// the full path goes to a small companion file beside the state file ("<state
// file>.paths"), keyed by the record's position and tied to the state file's exact
// content, so that a companion left from another state file is ignored.
namespace tarn {

inline constexpr std::uint16_t programStateVersion = 5050;
inline constexpr std::uint16_t programStateVersion5049 = 5049;
inline constexpr std::uint16_t programStateVersion5048 = 5048;
inline constexpr std::uint16_t programStateVersion5047 = 5047;

// The 950-byte settings block.
struct TProgramStateBlock {
    static constexpr std::size_t size = 950;
    static constexpr std::size_t newFolderDefaultsOffset = 312;
    static constexpr std::size_t searchSettingsOffset = 400;
    static constexpr std::size_t searchSettingsSize = 520;

    GeneralOptions options;                           // 0 (restore flag at 238)
    std::array<std::uint8_t, 88> newFolderDefaults{}; // 312: a folder header's first 88
    std::array<std::uint8_t, searchSettingsSize> searchSettings{}; // 400: TSearchSettings bytes
    std::uint16_t notMaximized = 1;                                // 920
    std::int16_t frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0; // 922
    std::uint16_t windowCount = 0;                                        // 930
    std::uint16_t recentCount = 0;                                        // 932
    // 934: 16 reserved bytes, written as zero.

    // The built-in defaults: the general options' defaults (text file editors without
    // word wrap, with auto indent, tab size 8; import, export and printing defaults),
    // new folders with word wrap, auto indent and tab size 8, the search settings'
    // defaults, not maximized.
    static TProgramStateBlock defaults();
    static TProgramStateBlock read(const std::uint8_t* bytes);
    void write(std::uint8_t* bytes) const;

    bool operator==(const TProgramStateBlock&) const = default;
};

// One recently used file: 80-byte path, 41-byte title (Windows-1252; empty for text
// files), 260-byte long name (381 bytes; 121 without the long name in version 5049).
struct TRecentFileEntry {
    std::string path;
    std::string title;
    std::string longPath;
    bool operator==(const TRecentFileEntry&) const = default;
};

struct TProgramState {
    std::uint16_t version = programStateVersion; // the version read
    TProgramStateBlock block = TProgramStateBlock::defaults();
    // Present only with the restore flag; records without a path are skipped.
    std::vector<TDskFile> windows;
    std::vector<TRecentFileEntry> recent;
};

enum class StateFileStatus {
    read,           // the file was read (an older version converted)
    missing,        // no file: the defaults
    damaged,        // short, or a checksum failed: the defaults
    unknownVersion, // the defaults
};

struct StateFileReading {
    StateFileStatus status = StateFileStatus::missing;
    TProgramState state; // the defaults unless status is read
};

// The companion of the state file at path.
std::string longPathsFileName(const std::string& stateFile);

// Reads the state file and its companion. Anything but a whole, recognised file gives
// the defaults with the reason; nothing is shown.
StateFileReading readProgramStateFile(const std::string& path);
// The same for the file's bytes and its companion's (empty: none).
StateFileReading parseProgramState(const std::vector<std::uint8_t>& bytes,
                                   const std::vector<std::uint8_t>& companion = {});

// The file's bytes for the state (version 5050): window records only when the restore
// flag is set, the counts taken from the lists. companion receives the long paths'
// file, empty when every path fits.
std::vector<std::uint8_t> serializeProgramState(const TProgramState& state,
                                                std::vector<std::uint8_t>& companion);
// Writes the state file (and its companion, or removes a stale one), each through a
// temporary file that is flushed and renamed over the name; false when the state file
// cannot be written (the old one stays whole).
bool writeProgramStateFile(const std::string& path, const TProgramState& state);

} // namespace tarn
