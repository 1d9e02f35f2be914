#include "folder/working_directory.h"

#include "core/messages.h"
#include "core/paths.h"
#include "folder/recovery_record.h"
#include "folder/recovery_record_keeper.h"
#include "platform/posix_io.h"
#include "platform/temp_root.h"

#include <cstdio>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr std::uint32_t numberedNameLimit = 10000000;
constexpr std::string_view tarnMark = "tarn ";
constexpr std::string_view programMark = "program ";

WorkingDirectoryMaker currentMaker = WorkingDirectoryMaker::program;

// Writes the owner mark of a new directory and keeps it locked in mark. The line is
// written under another name and renamed into place, so a mark is never seen half
// written.
bool writeOwnerMark(const std::string& directory, LockedFile& mark) {
    const std::string partial = directory + "/" + TWorkingDirectory::ownerMarkName + ".new";
    if (mark.open(partial, FileAccess::readWrite, FileCreation::createNew, 0600) !=
        FileOpenResult::ok)
        return false;
    const std::string line =
        std::string(currentMaker == WorkingDirectoryMaker::tarn ? tarnMark : programMark) +
        std::to_string(::getpid()) + "\n";
    if (!mark.write(line.data(), line.size()) ||
        ::rename(partial.c_str(), (directory + "/" + TWorkingDirectory::ownerMarkName).c_str()) !=
            0) {
        mark.close();
        return false;
    }
    return true;
}

// A directory whose owner has ended and whose complete mark begins with maker. The mark
// stays open in mark with the lock of access (shared for readOnly, exclusive otherwise);
// either is refused while the owner holds its exclusive one.
bool leftBy(const std::string& directory, std::string_view maker, LockedFile& mark,
            FileAccess access) {
    struct stat st {};
    if (::lstat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (mark.open(directory + "/" + TWorkingDirectory::ownerMarkName, access) != FileOpenResult::ok)
        return false;
    char line[32];
    std::int64_t got = mark.read(line, sizeof line);
    std::string_view text(line, got > 0 ? std::size_t(got) : 0);
    if (text.starts_with(maker) && text.ends_with('\n'))
        return true;
    mark.close();
    return false;
}

bool leftByTarn(const std::string& directory) {
    LockedFile mark;
    return leftBy(directory, tarnMark, mark, FileAccess::readOnly);
}

} // namespace

bool claimLeftProgramDirectory(const std::string& directory, LockedFile& mark) {
    return leftBy(directory, programMark, mark, FileAccess::readWrite);
}

// Deletes the files in the directory, then the directory: the recovery record first (a
// directory half emptied offers no texts as its topics'), the owner mark last (so that
// the directory keeps telling whose it is while it empties).
void removeWorkingDirectoryAt(const std::string& path) {
    ::unlink((path + "/" + recoveryRecordName).c_str());
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != ".." && name != TWorkingDirectory::ownerMarkName)
                ::unlink((path + "/" + name).c_str());
        }
        ::closedir(dir);
    }
    ::unlink((path + "/" + TWorkingDirectory::ownerMarkName).c_str());
    ::rmdir(path.c_str());
}

void setWorkingDirectoryMaker(WorkingDirectoryMaker maker) {
    currentMaker = maker;
}

int removeLeftWorkingDirectories(const std::string& tempRoot) {
    const std::string root = tempRoot.empty() ? tempRootPath() : tempRoot;
    if (!isPrivateDirectory(root))
        return 0;
    DIR* dir = ::opendir(root.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string path = root + "/" + entry->d_name;
        if (std::string_view(entry->d_name).starts_with("NTWORK") && leftByTarn(path)) {
            removeWorkingDirectoryAt(path);
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

void prepareFolderStorage(WorkingDirectoryMaker maker, const std::string& tempRoot) {
    setWorkingDirectoryMaker(maker);
    ignoreFileSizeSignal();
    removeLeftWorkingDirectories(tempRoot);
}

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
    if (!writeOwnerMark(templ, ownerMark_)) {
        removeWorkingDirectoryAt(templ);
        errorBox(loadText(3), templ.c_str());
        return false;
    }
    path_ = templ;
    keeper_ = std::make_shared<TRecoveryRecordKeeper>(path_);
    counter_ = 0;
    return true;
}

bool TWorkingDirectory::ensureExists() {
    if (path_.empty())
        return false;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // Made again under its own name: the folder's working file names stay valid.
    if (::mkdir(path_.c_str(), 0700) != 0)
        return false;
    ownerMark_.close();
    writeOwnerMark(path_, ownerMark_);
    keeper_->write();
    return true;
}

void TWorkingDirectory::adopt(const std::string& path) {
    remove();
    path_ = path;
    keeper_ = std::make_shared<TRecoveryRecordKeeper>(path_);
    counter_ = 0;
    // Marked like a directory of its own, so that a later start knows whose it was and
    // whether it may hold unsaved texts. Without the mark it is still usable (and never
    // removed on a guess).
    writeOwnerMark(path_, ownerMark_);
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
    if (!exists()) {
        if (!create())
            return {};
    } else if (!ensureExists()) {
        errorBox(loadText(3), path_.c_str());
        return {};
    }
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
    // No journal is written into it from now on.
    keeper_->close();
    keeper_.reset();
    // The directory is ours alone (made atomically in a private root): whatever is left
    // in it (a partial copy after a failed write) goes with it.
    removeWorkingDirectoryAt(path_);
    ownerMark_.close();
    path_.clear();
}

} // namespace tarn
