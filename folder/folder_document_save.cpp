// Writing a folder file under its name so that the name never stops holding a complete
// folder file, whenever the program may die. The name is used as it is (a folder opened
// from a name without extension is saved under that name); a name that is a symbolic
// link stands for the file it points to, and every step below works on that file in
// its own directory, so the link stays a link.
//
//   0. A read-only name is refused (286). Another existing file under the name (Save
//      As) is locked, so that one another process holds open is refused (27) and no
//      one can take it during the save; the folder's own file is held already.
//   1. name.$TR is created anew (an old one is deleted first) and locked exclusively; it
//      takes the permissions of the file it will replace.
//   2. Every topic is written into it; the texts come from the old folder file or
//      from their working files.
//   3. name.$TR is flushed to the disk (fsync).
//   4. Backup: the old file is hard-linked to name.$TB (copied and flushed where the
//      file system has no links), which is then renamed over name.tbk: one atomic step
//      from the old backup to the new, so a complete backup exists at every moment. The
//      old file stays under name all along. With the folder's no-backup option no
//      backup is made and an old one is deleted.
//   5. name.$TR is renamed over name: one atomic step from the old file to the new.
//      A name that was free at step 0 is taken with a rename that never replaces: when
//      another process created a file there meanwhile, that file is left untouched
//      and the save fails with the sharing message (27).
//   6. The directory is flushed, so that the rename survives a crash.
//   7. The descriptor that wrote the new file, locked since step 1, becomes the folder
//      file: the lock moves to the new file with no moment in which another process
//      could take it. Closing the old descriptor releases the old file.
//
// A name derived from the folder's by its extension ($TR, $TB, tbk) is never the folder's
// own: a folder named notes.tbk keeps its backup as notes.tbk.tbk, so no step removes
// or replaces the file being saved.
//
// A failure before step 5 deletes name.$TR and leaves the old file, still open and
// locked, under name; the topics keep pointing into it, because their new text
// locations are applied only after step 5.

#include "folder/folder_document.h"

#include "core/messages.h"
#include "core/paths.h"
#include "platform/posix_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

constexpr const char* ownBackupNameNotice =
    "The usual backup name of TarnFolder '%s' is its own name, so its backup is kept as "
    "'%s'.";

std::function<bool(SaveStep)>& saveStepHook() {
    static std::function<bool(SaveStep)> hook;
    return hook;
}

bool stepAllowed(SaveStep step) {
    const auto& hook = saveStepHook();
    if (hook && !hook(step)) {
        errno = EIO;
        return false;
    }
    return true;
}

// The texts of the folder being saved, wherever each one lives.
class DocumentTextSource : public TTopicTextSource {
public:
    DocumentTextSource(const LockedFile& file, const std::string& folderName)
        : texts(file, folderName) {}
    bool readText(const VTopic&, const TFileSpec& info, std::string& text) override {
        return texts.read(info, text);
    }
    bool viewText(const VTopic&, const TFileSpec& info, std::string_view& text) override {
        return texts.view(info, text);
    }

private:
    TFolderTextSequence texts;
};

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool syncDirectoryOf(const std::string& path) {
    int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies from to a new file to (flushed), for file systems without hard links.
bool copyFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    ::fstat(in, &st);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeFully(out, buffer, std::size_t(got))) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

// An old backup is kept unless it may be replaced: a read-only one (or one that cannot
// be written at all) stops the save.
bool backupReplaceable(const std::string& backup) {
    struct stat st {};
    if (::lstat(backup.c_str(), &st) != 0)
        return true;
    bool readOnly = (st.st_mode & 0222) == 0 ||
                    (::access(backup.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS));
    return !readOnly;
}

// True when name is the target itself: the same name, or on a file system that ignores
// letter case a name differing only in case that opens the same file.
bool namesTheTarget(const std::string& name, const std::string& target) {
    if (name == target)
        return true;
    if (name.size() != target.size() ||
        !std::equal(name.begin(), name.end(), target.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
        }))
        return false;
    struct stat a {
    }, b{};
    return ::stat(name.c_str(), &a) == 0 && ::stat(target.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The target's name with the extension; where that is the target itself (notes.tbk and
// "tbk"), the extension is added to the whole name instead.
std::string derivedName(const std::string& target, const char* extension) {
    std::string name = withExtension(target, extension);
    return namesTheTarget(name, target) ? target + "." + extension : name;
}

// Puts a copy of the target in place as the backup in one rename over the old backup,
// through the staging name: a hard link where the file system has them, else a flushed
// copy. On failure the old backup is as it was and the staging name is gone.
bool replaceBackup(const std::string& target, const std::string& staging,
                   const std::string& backup) {
    ::unlink(staging.c_str());
    if (::link(target.c_str(), staging.c_str()) != 0 && !copyFile(target, staging))
        return false;
    if (!stepAllowed(SaveStep::replaceBackup) || ::rename(staging.c_str(), backup.c_str()) != 0) {
        ::unlink(staging.c_str());
        return false;
    }
    // A staging name that was already a link of the backup survives the rename.
    ::unlink(staging.c_str());
    return true;
}

// Creates the temporary save file anew, so that a name planted there (a link to another
// file) is replaced rather than written through. One that a save of another process is
// writing (it holds the lock) is left alone. The old file's lock is held until it is gone:
// a save that created it a moment ago and has not locked it yet then fails to lock it,
// instead of writing on into a file that is no longer under the name.
bool createTemporary(const std::string& path, LockedFile& file) {
    FileOpenResult result = file.open(path, FileAccess::readWrite, FileCreation::createNew, 0666);
    if (result != FileOpenResult::alreadyExists)
        return result == FileOpenResult::ok;
    struct stat st {};
    LockedFile old;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        old.open(path, FileAccess::readWrite) == FileOpenResult::sharingViolation)
        return false;
    if (::unlink(path.c_str()) != 0)
        return false;
    return file.open(path, FileAccess::readWrite, FileCreation::createNew, 0666) ==
           FileOpenResult::ok;
}

} // namespace

void setSaveStepHook(std::function<bool(SaveStep)> hook) {
    saveStepHook() = std::move(hook);
}

bool TFolderDocument::writeFolderUnder(const std::string& name) {
    // A name that is a symbolic link is saved through it: the file it stands for is
    // replaced, with its temporary file and backup beside it, and the link stays.
    const std::string target = followLinks(name);
    bool isCurrentFile = !untitled_ && name == data_.fileName && file_.isOpen();
    bool targetExists = fileExists(target);

    if (targetExists && isReadOnlyFile(target, true))
        return false; // text 286 has been shown
    // A file that another process holds open is not replaced; holding its lock until the
    // end keeps everyone else out while it is replaced.
    LockedFile targetLock;
    if (targetExists && !isCurrentFile &&
        openNamedFile(targetLock, target, FileAccess::readWrite) ==
            FileOpenResult::sharingViolation) {
        errorBox(loadText(27), loadText(375), target.c_str());
        return false;
    }

    // 1. The temporary save file.
    std::string temporary = derivedName(target, "$TR");
    LockedFile temp;
    if (!stepAllowed(SaveStep::createTemporary) || !createTemporary(temporary, temp)) {
        errorBox(loadText(285), temporary.c_str());
        return false;
    }
    struct stat targetStat {};
    if (targetExists && ::stat(target.c_str(), &targetStat) == 0)
        ::fchmod(temp.fd(), targetStat.st_mode & 07777);
    auto discardTemporary = [&] {
        temp.close();
        ::unlink(temporary.c_str());
    };

    // 2. and 3. Every topic, then flushed.
    std::vector<TTextLocation> locations;
    DocumentTextSource texts(file_, data_.fileName);
    if (!stepAllowed(SaveStep::writeTemporary)) {
        errorBox(loadText(28), loadText(81), temporary.c_str());
        discardTemporary();
        return false;
    }
    if (!writeFolderFile(data_, temp.fd(), temporary, texts, locations, observer_)) {
        discardTemporary(); // the writer has shown its message
        return false;
    }
    if (!stepAllowed(SaveStep::syncTemporary) || !temp.sync()) {
        errorBox(loadText(28), loadText(81), temporary.c_str());
        discardTemporary();
        return false;
    }

    // 4. The backup, while the old file stays under its name.
    if (targetExists) {
        const std::string backup = derivedName(target, "tbk");
        const bool keepBackup = (data_.header.prefixFlags & TFolderHeader::noBackup) == 0;
        if (!stepAllowed(SaveStep::makeBackup)) {
            errorBox(loadText(285), backup.c_str());
            discardTemporary();
            return false;
        }
        if (!backupReplaceable(backup) ||
            (!keepBackup && ::unlink(backup.c_str()) != 0 && errno != ENOENT)) {
            errorBox(loadText(284), backup.c_str());
            discardTemporary();
            return false;
        }
        if (keepBackup && !replaceBackup(target, derivedName(target, "$TB"), backup)) {
            errorBox(loadText(285), backup.c_str());
            discardTemporary();
            return false;
        }
        if (keepBackup && backup != withExtension(target, "tbk") && !backupNameExplained_) {
            backupNameExplained_ = true;
            infoBox(applicationName, ownBackupNameNotice, displayPath(target).c_str(),
                    displayPath(backup).c_str());
        }
    }

    // 5. The new file takes the name in one step. A name that was free is taken only
    // while it still is: a file that another process put there meanwhile stays as it is.
    // The temporary name must still be this save's file: another save that found it not
    // yet locked may have put its own there.
    struct stat written {
    }, named{};
    if (::fstat(temp.fd(), &written) != 0 || ::lstat(temporary.c_str(), &named) != 0 ||
        written.st_dev != named.st_dev || written.st_ino != named.st_ino) {
        errorBox(loadText(27), loadText(375), target.c_str());
        temp.close();
        return false;
    }
    bool replaced = stepAllowed(SaveStep::replaceFile) &&
                    (targetExists ? ::rename(temporary.c_str(), target.c_str()) == 0
                                  : renameNoReplace(temporary, target));
    if (!replaced) {
        if (errno == EEXIST && !targetExists)
            errorBox(loadText(27), loadText(375), target.c_str());
        else
            errorBox(loadText(201), temporary.c_str(), target.c_str());
        discardTemporary();
        return false;
    }

    // 6. The rename is done; a failed flush of the directory cannot undo it.
    if (stepAllowed(SaveStep::syncDirectory))
        syncDirectoryOf(target);

    // 7. The folder holds the new file, and its topics point into it.
    file_ = std::move(temp);
    applyTextLocations(data_.topics, locations);
    return true;
}

} // namespace tarn
