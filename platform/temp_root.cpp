/*
 * Names, creates and checks one temporary directory per user, told apart by the effective user id
 * in the name. Creation and checking go together: an existing directory passes through the same
 * test as a new one before its path is handed out.
 */
#include "platform/temp_root.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {

std::string temporaryBase() {
    const char* base = std::getenv("TMPDIR");
    std::string path = base && *base ? base : "/tmp";
    // The length test keeps a lone slash: /tmp// becomes /tmp, while / stays /.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string tempRootPathIn(const std::string& base) {
    std::string path = base;
    if (path.empty() || path.back() != '/')
        path += '/';
    return path + "TARNTEMP-" + std::to_string(::geteuid());
}

std::string tempRootPath() {
    return tempRootPathIn(temporaryBase());
}

bool isPrivateDirectory(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    // Mode 0750 leaves 050 under the mask and is refused; 0700 leaves 0 and passes.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        errno = EPERM;
        return false;
    }
    return true;
}

bool ensurePrivateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateDirectory(path);
}

std::optional<std::string> ensureTempRoot() {
    return ensureTempRootIn(temporaryBase());
}

std::optional<std::string> ensureTempRootIn(const std::string& base) {
    std::string path = tempRootPathIn(base);
    if (!ensurePrivateDirectory(path))
        return std::nullopt;
    return path;
}

void removeTempRoot(const std::string& path) {
    // rmdir fails on a directory that still has entries, which is what keeps them.
    if (!path.empty())
        ::rmdir(path.c_str());
}

} // namespace tarn
