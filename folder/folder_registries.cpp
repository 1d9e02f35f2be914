/*
 * Keeps maps from names to window pointers, one for open folders and one for topic editors, each
 * created on first use and shared by the whole process. The pointers are stored and compared here
 * but not dereferenced.
 */
#include "folder/folder_registries.h"

#include "core/paths.h"

namespace tarn {

bool TWindowRegistry::add(std::string_view name, void* window) {
    return entries_.emplace(std::string(name), window).second;
}

bool TWindowRegistry::remove(std::string_view name) {
    auto it = entries_.find(std::string(name));
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    return true;
}

std::size_t TWindowRegistry::removeWindow(void* window) {
    return std::erase_if(entries_, [window](const auto& entry) { return entry.second == window; });
}

bool TWindowRegistry::rename(std::string_view oldName, std::string_view newName) {
    if (oldName == newName)
        return entries_.count(std::string(oldName)) != 0;
    // Taking the node out lets its key be changed with the window pointer untouched. From here on
    // the entry is missing from the map, so the path that finds newName taken has to put it back.
    auto node = entries_.extract(std::string(oldName));
    if (node.empty())
        return false;
    if (entries_.count(std::string(newName))) {
        entries_.insert(std::move(node));
        return false;
    }
    node.key() = std::string(newName);
    entries_.insert(std::move(node));
    return true;
}

void* TWindowRegistry::find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : it->second;
}

void* TWindowRegistry::findFile(const std::string& path) const {
    // The exact name is tried first by hash; only a miss pays for comparing the registered paths
    // one by one with sameFile.
    if (void* window = find(path))
        return window;
    for (const auto& [name, window] : entries_)
        if (sameFile(name, path))
            return window;
    return nullptr;
}

TWindowRegistry& openFolders() {
    static TWindowRegistry registry;
    return registry;
}

TWindowRegistry& openTopicEditors() {
    static TWindowRegistry registry;
    return registry;
}

} // namespace tarn
