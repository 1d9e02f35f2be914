#pragma once

#include "platform/locked_file.h"

#include <cstdint>
#include <string>

// A folder's own directory for the working files of its topics, "NTWORKAA.AAA" (the
// first free name) below the run's temporary root, and the naming of the working files
// in it: "N0000000", "N0000001", ... Directory and files are created atomically, so no
// other process can take a name between the choice and the creation.
namespace tarn {

class TWorkingDirectory {
public:
    TWorkingDirectory() = default;
    // Removes the directory with whatever it still holds.
    ~TWorkingDirectory();
    TWorkingDirectory(const TWorkingDirectory&) = delete;
    TWorkingDirectory& operator=(const TWorkingDirectory&) = delete;

    // Creates a new directory from the template "NTWORKXXXXXX" in tempRoot (empty: the
    // run's temporary root, made when missing). Message 3 on failure.
    bool create(const std::string& tempRoot = {});
    // Takes over a directory made by the caller (removed with this object).
    void adopt(const std::string& path);
    bool exists() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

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
    std::uint32_t counter_ = 0;
};

} // namespace tarn
