#pragma once

#include <cstddef>
#include <deque>
#include <string>

// The list of recently used folder and text files, newest first, and the texts of its
// File-menu items.
namespace tarn {

struct TMemoFile {
    std::string path;     // as used for opening
    std::string label;    // a folder's title (at most 40 characters), empty for a text file
    std::string longPath; // the long form shown to the user; empty when none
};

class TRecentFiles {
public:
    static constexpr std::size_t maxEntries = 25;
    static constexpr std::size_t menuEntries = 8;

    // Puts the file at the head (an entry for the same file, however its path is written,
    // moves there); the oldest entry goes when more than 25 remain.
    void add(const std::string& path, const std::string& label);
    // Appends at the tail (reading the state file): a file already listed is skipped, and
    // nothing is added once 25 are listed. remove takes every entry for the file.
    void append(const std::string& path, const std::string& label);
    void remove(const std::string& path);
    const std::deque<TMemoFile>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

    // The text of the menu item for entry index (0 to 7): "&", the number, a blank and
    // the label, else the long path, else the path, with every "&" doubled.
    std::string menuText(std::size_t index) const;
    // The path a menu item's text stands for: the first three characters dropped and
    // "&&" turned back into "&".
    static std::string pathFromMenuText(const std::string& text);

private:
    std::deque<TMemoFile> entries_;
};

} // namespace tarn
