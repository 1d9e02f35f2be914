#include "folder/working_directory.h"

#include "core/messages.h"
#include "core/paths.h"
#include "platform/temp_root.h"

#include <cstdio>
#include <dirent.h>
#include <optional>
#include <unistd.h>

namespace tarn {
namespace {

constexpr std::uint32_t numberedNameLimit = 10000000;

} // namespace

TWorkingDirectory::~TWorkingDirectory() {
    remove();
}

bool TWorkingDirectory::create(const std::string& tempRoot) {
    remove();
    std::string root = tempRoot;
    if (root.empty()) {
        std::optional<std::string> made = ensureTempRoot();
        if (!made) {
            errorBox(loadText(3), tempRootPath().c_str());
            return false;
        }
        root = *made;
    }
    std::string templ = root + "/NTWORKXXXXXX";
    if (!makeUniqueName(templ, UniqueNameKind::directory)) {
        errorBox(loadText(3), templ.c_str());
        return false;
    }
    path_ = templ;
    counter_ = 0;
    return true;
}

void TWorkingDirectory::adopt(const std::string& path) {
    remove();
    path_ = path;
    counter_ = 0;
}

std::string TWorkingDirectory::newWorkingFileName() {
    if (counter_ < numberedNameLimit) {
        char name[16];
        std::snprintf(name, sizeof name, "N%07lu", static_cast<unsigned long>(counter_++));
        return path_ + "/" + name;
    }
    return path_ + "/TRNOTEXXXXXX";
}

std::string TWorkingDirectory::createWorkingFile(LockedFile& file) {
    if (!exists() && !create())
        return {};
    for (;;) {
        bool numbered = counter_ < numberedNameLimit;
        std::string name = newWorkingFileName();
        FileOpenResult result;
        if (numbered) {
            result = file.open(name, FileAccess::readWrite, FileCreation::createNew, 0600);
            if (result == FileOpenResult::alreadyExists)
                continue; // left by someone else: the counter moves on
        } else if (makeUniqueName(name, UniqueNameKind::file)) {
            result = file.open(name, FileAccess::readWrite, FileCreation::openExisting);
        } else {
            result = FileOpenResult::failed;
        }
        if (result == FileOpenResult::ok)
            return name;
        errorBox(loadText(3), name.c_str());
        return {};
    }
}

void TWorkingDirectory::remove() {
    if (path_.empty())
        return;
    // The directory is ours alone (made atomically in a private root): whatever is left
    // in it (a partial copy after a failed write) goes with it.
    if (DIR* dir = ::opendir(path_.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink((path_ + "/" + name).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(path_.c_str());
    path_.clear();
}

} // namespace tarn
