#pragma once

#include "platform/locked_file.h"

#include <cstdint>
#include <memory>
#include <string>

// A folder's own directory for the working files of its topics, "NTWORKAA.AAA" (the
// first free name) below the run's temporary root, and the naming of the working files
// in it: "N0000000", "N0000001", ... Directory and files are created atomically, so no
// other process can take a name between the choice and the creation.
//
// Each directory carries an owner mark, the file "OWNER" beside the working files: one
// line, "tarn <pid>" or "program <pid>", telling which of the two made it, and locked
// (an exclusive open-file-description lock) for as long as the directory's owner lives.
// A directory whose mark is no longer locked was left behind by a process that died.
// Left by tarn, it holds nothing but tarn's own input and is removed at the next start;
// left by the program, it may hold the only copy of a user's edits and is kept. Records
// for recovering such a directory go beside the mark under names of their own.
namespace tarn {

class TRecoveryRecordKeeper;

// Who makes the working directories of this process.
enum class WorkingDirectoryMaker { program, tarn };
// The maker recorded in every mark this process writes from now on; until it is set,
// the program (whose directories are never removed on a guess).
void setWorkingDirectoryMaker(WorkingDirectoryMaker maker);

// Removes the working directories in tempRoot (empty: the run's temporary root) that a
// tarn which has ended left behind: directories with a mark of tarn that no live process
// holds. Live directories, the program's, and directories without a complete mark are
// left alone. The number removed.
int removeLeftWorkingDirectories(const std::string& tempRoot = {});

// Claims a directory that a program which has ended left behind: a real directory with
// a complete mark of the program that no live process holds. On success mark holds the
// owner mark locked, so no other process claims or removes the directory meanwhile.
bool claimLeftProgramDirectory(const std::string& directory, LockedFile& mark);
// Deletes every file in the directory (the owner mark last) and the directory itself.
void removeWorkingDirectoryAt(const std::string& directory);

// Start-up of tarn and of the program, before they open any folder: records the maker,
// makes a write past the file size limit fail (reported, "$TR" removed) rather than end
// the process, and removes the working directories a tarn left (in tempRoot, empty: the
// run's temporary root).
void prepareFolderStorage(WorkingDirectoryMaker maker, const std::string& tempRoot = {});

class TWorkingDirectory {
public:
    static constexpr const char* ownerMarkName = "OWNER";

    TWorkingDirectory() = default;
    // Removes the directory with whatever it still holds.
    ~TWorkingDirectory();
    TWorkingDirectory(const TWorkingDirectory&) = delete;
    TWorkingDirectory& operator=(const TWorkingDirectory&) = delete;

    // Creates a new directory from the template "NTWORKXXXXXX" in tempRoot (empty: the
    // run's temporary root, made when missing), with its owner mark held. Message 3 on
    // failure.
    bool create(const std::string& tempRoot = {});
    // Takes over a new directory made by the caller (removed with this object), giving it
    // its owner mark.
    void adopt(const std::string& path);
    bool exists() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // Makes the directory again, with its owner mark and record, when something outside
    // the program removed it; true when it is there (false without a directory).
    bool ensureExists();
    // The keeper of the directory's recovery record and journals (null without a
    // directory).
    const std::shared_ptr<TRecoveryRecordKeeper>& keeper() const { return keeper_; }

    // The next name by the counter: the directory, "/" and "N" with the counter as 7
    // digits; from 10,000,000 on "TRNOTE" with six unique letters. Not created.
    std::string newWorkingFileName();
    // Creates the next free working file (mode 0600), open for writing, creating the
    // directory first when it does not exist yet. Message 3 on failure; the name of the
    // created file, or empty.
    std::string createWorkingFile(LockedFile& file);
    // Number of names handed out so far.
    std::uint32_t counter() const { return counter_; }

    // Deletes every file in the directory and the directory itself.
    void remove();

private:
    std::string path_;
    LockedFile ownerMark_;
    std::shared_ptr<TRecoveryRecordKeeper> keeper_;
    std::uint32_t counter_ = 0;
};

} // namespace tarn
