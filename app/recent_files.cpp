/*
 * Keeps recent files in a deque whose front is the newest entry, and turns entries into menu texts
 * and back. Both ways of inserting compare files through names and build entries through
 * makeEntry, which keeps one entry per file.
 */
#include "app/recent_files.h"

#include "core/paths.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr std::size_t maxLabelLength = 40;

// One file has one entry, however its path was written (case counts, as on this system).
bool names(const TMemoFile& entry, const std::string& path) {
    return entry.path == path || sameFile(entry.path, path);
}

TMemoFile makeEntry(const std::string& path, const std::string& label) {
    TMemoFile entry{path, label.substr(0, maxLabelLength), {}};
    // When no long form comes back, displayPath supplies the text to show.
    if (!toLongPath(path, entry.longPath, true) || entry.longPath.empty())
        entry.longPath = displayPath(path);
    return entry;
}

} // namespace

void TRecentFiles::add(const std::string& path, const std::string& label) {
    // Removing first makes room: adding a listed file to a full list goes from 25 to 24 to 25, and
    // no other entry is lost.
    remove(path);
    entries_.push_front(makeEntry(path, label));
    if (entries_.size() > maxEntries)
        entries_.pop_back();
}

void TRecentFiles::append(const std::string& path, const std::string& label) {
    const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                    [&](const TMemoFile& entry) { return names(entry, path); });
    if (!listed && entries_.size() < maxEntries)
        entries_.push_back(makeEntry(path, label));
}

void TRecentFiles::remove(const std::string& path) {
    std::erase_if(entries_, [&](const TMemoFile& entry) { return names(entry, path); });
}

std::string TRecentFiles::menuText(std::size_t index) const {
    if (index >= entries_.size())
        return {};
    const TMemoFile& entry = entries_[index];
    const std::string& shown = !entry.label.empty()      ? entry.label
                               : !entry.longPath.empty() ? entry.longPath
                                                         : entry.path;
    // Index 0 gives "&1 ". Up to index 8 this prefix has three characters, the number
    // pathFromMenuText skips.
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : shown) {
        text += c;
        if (c == '&')
            text += '&';
    }
    return text;
}

std::string TRecentFiles::pathFromMenuText(const std::string& text) {
    std::string path;
    for (std::size_t i = 3; i < text.size(); ++i) {
        path += text[i];
        // Skips the second half of a pair: "&2 a&&b" gives "a&b", while a single "&" stays.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&')
            ++i;
    }
    return path;
}

} // namespace tarn
