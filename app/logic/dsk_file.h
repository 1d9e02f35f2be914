#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One window's saved state in the program state file: a folder window or a text file
// editor, keyed by its file's full path. The record is 106 bytes, little-endian words.
namespace tarn {

struct TDskFile {
    static constexpr std::size_t size = 106;
    // The path field holds at most this many bytes before its terminating zero.
    static constexpr std::size_t pathFieldSize = 80;

    std::string path;                // 0: the window's file
    std::int16_t x = 0;              // 80: place in the MDI client area
    std::int16_t y = 0;              // 82
    std::int16_t width = 0;          // 84
    std::int16_t height = 0;         // 86
    std::int16_t selectionStart = 0; // 88: text file editors (CR LF positions); 0 for folders
    std::int16_t selectionEnd = 0;   // 90
    std::uint16_t isFolder = 0;      // 92: 1 for a folder window, 0 for an editor
    std::uint16_t minimized = 0;     // 94
    std::int16_t iconX = 0;          // 96: the minimized window's position
    std::int16_t iconY = 0;          // 98
    std::uint16_t active = 0;        // 100: 1 for the window that was the active child
    std::uint16_t wordWrap = 0;      // 102: text file editors
    std::uint16_t autoIndent = 0;    // 104: text file editors

    // True when the path fits the 80-byte field.
    bool pathFits() const { return path.size() < pathFieldSize; }
    // Reads the 106 bytes; the path is the field's text.
    static TDskFile read(const std::uint8_t* bytes);
    // Writes the 106 bytes. A path that does not fit is never cut: the field is left
    // empty (a reader that knows only the record skips it) and the caller keeps the full
    // path elsewhere.
    void write(std::uint8_t* bytes) const;

    bool operator==(const TDskFile&) const = default;
};

// A list of records keyed by path: adding a record for a path that is listed replaces
// that entry in its place.
void addDesktopRecord(std::vector<TDskFile>& list, const TDskFile& record);

} // namespace tarn
