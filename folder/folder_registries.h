#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

// The two process-wide registries: open folders by full file name, and open topic
// editors by their text-store name. Values are window pointers, not owned. Names are
// compared exactly: they are paths (and "~" names), and paths are case-sensitive here.
namespace tarn {

class TWindowRegistry {
public:
    // False (and no change) when the name is registered already.
    bool add(std::string_view name, void* window);
    // False when the name was not registered.
    bool remove(std::string_view name);
    // Removes every name registered for window; the number removed.
    std::size_t removeWindow(void* window);
    // Moves a window to another name; false when oldName is missing or newName taken.
    bool rename(std::string_view oldName, std::string_view newName);
    // The window, or null.
    void* find(std::string_view name) const;
    // The window registered under a path that names the same file as path (sameFile:
    // one file, however its path is spelled), or null.
    void* findFile(const std::string& path) const;
    std::size_t count() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::unordered_map<std::string, void*> entries_;
};

// Full folder file name -> folder window.
TWindowRegistry& openFolders();
// Text-store name -> topic editor window.
TWindowRegistry& openTopicEditors();

} // namespace tarn
