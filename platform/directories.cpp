/*
 * Works out where settings, documents and shipped files live from environment variables, the home
 * directory, the executable's place and two compile-time paths. The lookups build on each other:
 * the configuration directory feeds the settings and documents paths, and the executable's
 * directory feeds the data directory, which in turn decides whether the build output is searched
 * too. Nothing is cached, so each call looks at the environment and file system again. Only the
 * settings lookup changes the disk, by creating its directory.
 */
#include "platform/directories.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TARN_SOURCE_DATA_DIR
#define TARN_SOURCE_DATA_DIR ""
#endif
#ifndef TARN_BUILD_DATA_DIR
#define TARN_BUILD_DATA_DIR ""
#endif

namespace tarn {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string withoutTrailingSlash(std::string path) {
    // The size test keeps the root as "/"; "/a//" becomes "/a".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string homeDirectory() {
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    // Reached when HOME is unset or empty; getpwuid gives null for a user without an entry.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p with mode 0700 for every directory it makes.
void makeDirectories(const std::string& path) {
    if (path.empty() || isDirectory(path))
        return;
    // Parents come first, since mkdir makes one level only: with just /home/u present,
    // /home/u/.config is made before /home/u/.config/tarnfolders. The recursion ends at an
    // existing directory or below the root.
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        makeDirectories(path.substr(0, slash));
    ::mkdir(path.c_str(), 0700);
}

std::string configDirectory() {
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') // relative values are to be ignored
        config = withoutTrailingSlash(homeDirectory()) + "/.config";
    return withoutTrailingSlash(config);
}

// XDG_DOCUMENTS_DIR of the desktop's user-dirs.dirs: "$HOME/..." or an absolute path
// in double quotes; empty when the file or the line is missing or malformed.
std::string userDirsDocuments() {
    std::ifstream file(configDirectory() + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(key, 0) != 0)
            continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos)
            return {};
        std::string value = line.substr(key.size(), end - key.size());
        // Only a whole $HOME component is expanded: "$HOME/Docs" with home /home/u gives
        // /home/u/Docs, while "$HOMES/Docs" stays as it is and is dropped below for not starting
        // with a slash.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            value = withoutTrailingSlash(homeDirectory()) + value.substr(5);
        return !value.empty() && value.front() == '/' ? withoutTrailingSlash(value) : "";
    }
    return {};
}

} // namespace

std::string documentsDirectory() {
    const std::string configured = userDirsDocuments();
    return configured.empty() ? withoutTrailingSlash(homeDirectory()) + "/Documents" : configured;
}

std::string userHomeDirectory() {
    return withoutTrailingSlash(homeDirectory());
}

std::string settingsDirectory() {
    std::string path = environment("TARNFOLDERS_SETTINGS_DIR");
    if (path.empty())
        path = configDirectory() + "/tarnfolders";
    path = withoutTrailingSlash(path);
    makeDirectories(path);
    return path;
}

std::string executablePath() {
    std::string buffer(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no terminator and cuts silently, so a result that fills all 4096 bytes may be
    // incomplete and counts as a failure.
    if (n <= 0 || std::size_t(n) >= buffer.size())
        return {};
    buffer.resize(std::size_t(n));
    return buffer;
}

std::string executableDirectory() {
    std::string path = executablePath();
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool runsInstalled() {
    const std::string directory = executableDirectory();
    return !directory.empty() && isDirectory(directory + "/../share/tarnfolders");
}

std::string dataDirectory() {
    std::string path = environment("TARNFOLDERS_DATA_DIR");
    if (!path.empty())
        return withoutTrailingSlash(path);
    std::string directory = executableDirectory();
    if (!directory.empty()) {
        std::string installed = directory + "/../share/tarnfolders";
        if (isDirectory(installed)) {
            // Removes the ".." from the path; the buffer comes from malloc and must be freed. When
            // resolving fails, the unresolved path is returned instead.
            char* resolved = ::realpath(installed.c_str(), nullptr);
            if (resolved) {
                installed = resolved;
                std::free(resolved);
            }
            return installed;
        }
    }
    return withoutTrailingSlash(TARN_SOURCE_DATA_DIR);
}

std::string buildDataDirectory() {
    const std::string source = withoutTrailingSlash(TARN_SOURCE_DATA_DIR);
    const std::string build = withoutTrailingSlash(TARN_BUILD_DATA_DIR);
    // The comparison is of text, so the build output counts only when the data directory is
    // spelled exactly like the source directory.
    if (source.empty() || build.empty() || dataDirectory() != source)
        return {};
    return build;
}

std::string shippedFilePath(const std::string& name) {
    const std::string shipped = dataDirectory() + "/" + name;
    if (isFile(shipped))
        return shipped;
    if (const std::string build = buildDataDirectory(); !build.empty()) {
        const std::string made = build + "/" + name;
        if (isFile(made))
            return made;
    }
    return shipped;
}

} // namespace tarn
