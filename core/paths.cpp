/*
 * Takes paths apart, puts them together, and checks, creates or renames the files they name. Small
 * text helpers find the last component, the directory and the extension, and the public functions
 * combine them with system calls. The short and long path conversions first ask longNamesInUse,
 * whose answer is read once from the debug profile and then kept; when it is no, they skip their
 * existence checks. Functions that change the caller's path do so on success alone. Those that
 * report an error box take waitShown, so that the wait cursor can be hidden meanwhile.
 */
#include "core/paths.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/scratch_buffers.h"
#include "core/settings.h"
#include "platform/posix_io.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

// Stays undecided until longNamesInUse is first called; forgetLongNamesDecision brings it back to
// that state.
enum class Decision { undecided, longNames, shortNames };
Decision longNamesDecision = Decision::undecided;

constexpr std::size_t displayLength = 40;
constexpr const char* uniqueSuffix = "XXXXXX";
// Five letters give 26 to the fifth power, 11,881,376 names. With the period they take six
// characters, as many as the suffix they replace.
constexpr int lettersInUniqueName = 5;

// Follows symbolic links, so a link whose target is gone counts as absent. Directories count as
// existing; so does anything else stat can reach.
bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The text after the last "/".
std::string lastComponent(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The directory part of a path: up to its last "/" ("/" itself for a file in the root);
// empty when the path has no "/".
std::string directoryPart(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

// True when the file exists and cannot be written: it has no write bit at all (this
// holds for every user, root too), or the system refuses us write access.
bool isWriteProtected(const std::string& path) {
    struct stat st {};
    // A missing file is not protected, so a target yet to be created passes. Directories are left
    // out as well.
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    // errno is meaningful only because access has just failed, which the order of the &&
    // guarantees. Other failures, such as a file that vanished in between, do not count as
    // protection.
    return ::access(path.c_str(), W_OK) != 0 &&
           (errno == EACCES || errno == EPERM || errno == EROFS);
}

// Shows an error box with the wait cursor taken away for its time.
void errorWithoutWaitCursor(bool waitShown, std::uint16_t text, const std::string& path) {
    // The caller must pass the true cursor state: it is not looked up here, and the cursor is
    // taken away and put back on that word alone.
    if (waitShown)
        endWaitCursor();
    errorBox(loadText(text), path.c_str());
    if (waitShown)
        beginWaitCursor();
}

// Where the extension's period is in the path's last component: its last period, unless
// that is the name's first character (".bashrc" has no extension); npos when none.
std::size_t extensionPeriod(std::string_view path) {
    // Restricting the period to the last component keeps dots in directory names out: in "/a.b/c"
    // the name starts at 5 and the last period is at 2, so there is no extension.
    const std::size_t nameStart = path.find_last_of('/') + 1; // npos + 1 == 0
    const std::size_t period = path.find_last_of('.');
    return period != std::string_view::npos && period > nameStart ? period : std::string_view::npos;
}

} // namespace

bool longNamesInUse() {
    if (longNamesDecision == Decision::undecided) {
        // The profile is read on the first call alone. A value of 1 selects short names and any
        // other value long ones; a later change of the profile shows after
        // forgetLongNamesDecision.
        int force = profileFile(debugProfileName)
                        .readInteger(sectionDebug, keyForceShortNames, forceShortNamesDefault);
        longNamesDecision = force == 1 ? Decision::shortNames : Decision::longNames;
    }
    return longNamesDecision == Decision::longNames;
}

void forgetLongNamesDecision() {
    longNamesDecision = Decision::undecided;
}

// Both forms are the same name when the file exists, and both are empty when it does not or the
// path ends in "/". The result is true either way, so callers look at the outputs. They are
// cleared before path is read, so path must not be one of them.
bool nameForms(const std::string& path, std::string& longName, std::string& shortName) {
    longName.clear();
    shortName.clear();
    std::string name = lastComponent(path);
    if (!name.empty() && exists(path))
        longName = shortName = name;
    return true;
}

bool toShortPath(std::string& path) {
    if (!longNamesInUse() || path.empty())
        return true;
    // Every component exists exactly when the whole path does.
    return path.find('/') != std::string::npos && exists(path);
}

// The directory must exist, the file need not. For a missing "/tmp/new.txt" in an existing "/tmp"
// the result is true, with output empty if emptyOnFailure is set and the path itself otherwise.
// Callers that need the file must therefore test output as well as the result.
bool toLongPath(const std::string& path, std::string& output, bool emptyOnFailure) {
    output = path;
    if (!longNamesInUse())
        return true;
    std::string directory = directoryPart(path);
    if (directory.empty() || !exists(directory)) {
        if (emptyOnFailure)
            output.clear();
        return false;
    }
    if (emptyOnFailure && !exists(path))
        output.clear();
    return true;
}

bool toShortPathRelative(std::string& path) {
    if (!longNamesInUse() || path.empty())
        return true;
    // A relative path is looked up from the current directory, so a bare name can pass.
    return exists(path);
}

bool resolvePath(std::string& path) {
    if (path.empty() || !toShortPathRelative(path))
        return false;
    // Worked out in a separate string, so that a failure leaves the caller's path as it was.
    std::string normal = normalisedPath(path);
    if (normal.empty())
        return false;
    path = normal;
    return true;
}

std::string normalisedPath(const std::string& path) {
    if (path.empty())
        return {};
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        return {};
    // Works on the text alone: "/a/./b/../c/" becomes "/a/c/" and then loses its last slash. The
    // length test keeps the root "/" whole.
    std::string normal = full.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    // After a symbolic link to a directory, ".." leads to the link target's parent, not
    // to where the text says: when the written path and its lexical form name different
    // files, the file's real path is the form that names the right one.
    struct stat named {};
    struct stat lexical {};
    // Device and inode together identify a file. If the written path cannot be reached there is
    // nothing to compare, and the lexical form stands, so files yet to be created can be
    // normalised too.
    if (::stat(full.c_str(), &named) == 0 &&
        (::stat(normal.c_str(), &lexical) != 0 || named.st_dev != lexical.st_dev ||
         named.st_ino != lexical.st_ino)) {
        // If /w/l links to /x/d, "/w/l/../f" reads as "/w/f" but opens /x/f, and this gives the
        // latter. On an error the lexical form is kept.
        std::filesystem::path real = std::filesystem::weakly_canonical(full, error);
        if (!error)
            normal = real.string();
    }
    return normal;
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    struct stat first {};
    struct stat second {};
    // Links, hard or symbolic, to one file count as the same file. When either path cannot be
    // reached, the normalised texts decide, so two spellings of a file not yet created still
    // match.
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return normalisedPath(a) == normalisedPath(b);
}

bool hasDistinctLongName(const std::string& path) {
    if (!longNamesInUse())
        return false;
    std::string longName, shortName;
    nameForms(path, longName, shortName);
    if (longName.size() != shortName.size())
        return true;
    // Differences of case alone do not count. The sizes are equal at this point, so one index
    // serves both names. std::tolower is undefined for negative values other than EOF, hence the
    // casts for bytes above 0x7F.
    for (std::size_t i = 0; i < longName.size(); ++i)
        if (std::tolower((unsigned char)longName[i]) != std::tolower((unsigned char)shortName[i]))
            return true;
    return false;
}

// "/usr/lib/a.tar.gz" gives directory "usr/lib", name "a.tar" and extension "gz"; the outer
// slashes and the period are dropped. The path must start with "/" and end in a name. On failure
// parts is already cleared.
bool splitPath(const std::string& path, PathParts& parts) {
    parts = {};
    if (path.empty() || path.front() != '/')
        return false;
    std::size_t last = path.find_last_of('/');
    std::string rest = path.substr(last + 1);
    if (rest.empty())
        return false;
    if (last > 0)
        parts.directory = path.substr(1, last - 1);
    std::size_t period = extensionPeriod(rest);
    if (period == std::string::npos) {
        parts.name = rest;
    } else {
        parts.name = rest.substr(0, period);
        parts.extension = rest.substr(period + 1);
    }
    return true;
}

std::string joinPath(const PathParts& parts) {
    std::string path = parts.drive + "/";
    std::string_view directory = parts.directory;
    // Slashes at either end are stripped, so "usr/lib" and "/usr/lib/" give the same path. An
    // empty directory adds nothing, which avoids a double slash for files in the root.
    while (!directory.empty() && directory.front() == '/')
        directory.remove_prefix(1);
    while (!directory.empty() && directory.back() == '/')
        directory.remove_suffix(1);
    if (!directory.empty()) {
        path += directory;
        path += '/';
    }
    path += parts.name;
    if (!parts.extension.empty())
        path += "." + parts.extension;
    return path;
}

std::string displayPath(const std::string& path, bool nameOnly) {
    if (path.empty() || path.front() != '/')
        return path;
    std::string result;
    if (nameOnly) {
        std::string shortName;
        if (longNamesInUse())
            nameForms(path, result, shortName);
        // A file that does not exist yet still shows its own name, not the whole path.
        if (result.empty())
            result = lastComponent(path);
    } else {
        toLongPath(path, result, true);
    }
    // toLongPath leaves result empty for a missing file or directory, and a path ending in "/" has
    // no last component; both show the path as given.
    return result.empty() ? path : result;
}

std::string qualifyPath(const std::string& path) {
    PathParts parts;
    // A full path that ends in a name is returned untouched, without removing "." or "..".
    // Relative paths are normalised below: from /home/u, "../b" gives "/home/b".
    if (splitPath(path, parts))
        return path;
    if (path.empty() || path.front() == '/' || lastComponent(path).empty())
        return {};
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return {};
    return (current / path).lexically_normal().string();
}

bool enterDirectoryOf(const std::string& path) {
    std::string directory = directoryPart(path);
    if (directory.empty())
        return false;
    // The working directory belongs to the whole process, so success changes what every relative
    // path means from here on. A bare name returns earlier and changes nothing.
    return ::chdir(directory.c_str()) == 0;
}

// The extension is given without its period. "/d/a.txt" with "bak" gives "/d/a.bak", ".bashrc"
// gives ".bashrc.bak", and an empty extension removes the old one with its period.
std::string withExtension(const std::string& path, const std::string& extension) {
    const std::size_t period = extensionPeriod(path);
    std::string stem = period != std::string::npos ? path.substr(0, period) : path;
    return extension.empty() ? stem : stem + "." + extension;
}

std::optional<std::string> renameToExtension(const std::string& path, const std::string& extension,
                                             bool waitShown, std::string* oldExtension) {
    std::string longPath;
    // With long names in use, a missing source leaves longPath empty and ends here, before any box
    // is shown.
    if (!toLongPath(path, longPath, true) || longPath.empty())
        return std::nullopt;
    std::string target = withExtension(longPath, extension);
    // Filled in before the checks below, so the caller may get the old extension even when no
    // rename takes place.
    if (oldExtension) {
        PathParts parts;
        splitPath(longPath, parts);
        *oldExtension = parts.extension;
    }
    // Renaming a file onto itself would only lose it.
    if (target == longPath)
        return std::nullopt;
    // The target is tested, not the source: rename needs write access to the directory alone and
    // would replace a protected file without complaint.
    if (isWriteProtected(target)) {
        errorWithoutWaitCursor(waitShown, 284, target);
        return std::nullopt;
    }
    // rename(2) replaces the old target in one step, so a failure keeps it.
    if (::rename(longPath.c_str(), target.c_str()) != 0)
        return std::nullopt;
    return target;
}

bool siblingWithExtension(std::string& path, const std::string& extension, bool waitShown,
                          bool mustCreate) {
    // Without long names this is a change of text: nothing is checked or created.
    if (!longNamesInUse()) {
        path = withExtension(path, extension);
        return true;
    }
    std::string longPath;
    if (!toLongPath(path, longPath, false))
        return false;
    std::string sibling = withExtension(longPath, extension);
    // Without mustCreate the sibling must exist already. With it, canCreateFile makes the file or
    // empties an existing one, so on success the sibling is there with no contents.
    if (!mustCreate) {
        if (!toShortPath(sibling))
            return false;
        path = sibling;
        return true;
    }
    if (!canCreateFile(sibling)) {
        errorWithoutWaitCursor(waitShown, 285, sibling);
        return false;
    }
    path = sibling;
    return true;
}

bool isReadOnlyFile(const std::string& path, bool waitShown) {
    // A missing file or a directory gives false without a message.
    if (!isWriteProtected(path))
        return false;
    errorWithoutWaitCursor(waitShown, 286, path);
    return true;
}

// This is more than a question: on success a new empty file is left in place, or an existing
// regular file has lost its contents.
bool canCreateFile(const std::string& path) {
    // Opened without truncating: anything but a regular file (a FIFO, a device) is refused
    // without blocking or being touched; only a regular file is emptied.
    int fd = openRegularFile(path, O_WRONLY | O_CREAT, 0666);
    if (fd < 0)
        return false;
    const bool emptied = ::ftruncate(fd, 0) == 0;
    // close comes first in the condition so that the descriptor is released even when emptying
    // failed. A failed close counts as failure too.
    return ::close(fd) == 0 && emptied;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    // Stricter than exists: directories do not count, though other special files do.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

ShippedFileCopy copyShippedFile(const std::string& from, const std::string& to,
                                std::filesystem::perms added) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return ShippedFileCopy::notCopied;
    // The bits are added to those the copy already has: 0444 with owner write becomes 0644. A
    // failure here is reported separately, because the contents are in place by then.
    std::filesystem::permissions(to, added, std::filesystem::perm_options::add, error);
    return error ? ShippedFileCopy::permissionsNotAdded : ShippedFileCopy::copied;
}

std::string shortenForDisplay(const std::string& text) {
    // Count characters, not bytes, in UTF-8 text, so a character is never cut in two.
    const std::size_t cut = isValidUtf8(text) ? characterPrefix(text, displayLength).size()
                                              : std::min(text.size(), displayLength);
    // The dots come on top of the limit, so a cut text has up to 43 characters. Text that is not
    // valid UTF-8 is measured in bytes.
    return cut < text.size() ? text.substr(0, cut) + "..." : text;
}

// The suffix gives way to two letters, a period and three letters: "/tmp/tfXXXXXX" is tried as
// "/tmp/tfAA.AAA", then "/tmp/tfAA.AAB". On success the file or directory exists and is left to
// the caller; on failure templ is unchanged.
bool makeUniqueName(std::string& templ, UniqueNameKind kind) {
    std::size_t suffixLength = std::char_traits<char>::length(uniqueSuffix);
    if (templ.size() < suffixLength ||
        templ.compare(templ.size() - suffixLength, suffixLength, uniqueSuffix) != 0)
        return false;
    std::string prefix = templ.substr(0, templ.size() - suffixLength);
    int letters[lettersInUniqueName] = {};
    for (;;) {
        std::string name = prefix;
        name += char('A' + letters[0]);
        name += char('A' + letters[1]);
        name += '.';
        for (int i = 2; i < lettersInUniqueName; ++i)
            name += char('A' + letters[i]);

        int rc;
        // mkdir and O_EXCL both fail if the name is taken, so testing and creating are one step
        // and no other process can slip in between. Access is limited to the owner.
        if (kind == UniqueNameKind::directory) {
            rc = ::mkdir(name.c_str(), 0700);
        } else {
            rc = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (rc >= 0)
                rc = ::close(rc);
        }
        if (rc == 0) {
            templ = name;
            return true;
        }
        // A taken name is the one reason to go on. Another error, such as a missing directory,
        // would likely meet each further name as well.
        if (errno != EEXIST)
            return false;

        // Next combination, the rightmost letter fastest.
        int position = lettersInUniqueName - 1;
        // A letter that passes Z returns to A and carries to its left: "AA.AAZ" is followed by
        // "AA.ABA". When the carry leaves the first letter, all combinations have been tried.
        while (position >= 0 && ++letters[position] == 26)
            letters[position--] = 0;
        if (position < 0)
            return false;
    }
}

bool confirmShortNameUse(const std::string& path) {
    if (!hasDistinctLongName(path))
        return true;
    std::string longName, shortName;
    nameForms(path, longName, shortName);
    // Formatted apart from the text ring, whose slots would cut a long name.
    char explanation[smallWorkBufferSize];
    std::snprintf(explanation, sizeof explanation, loadText(287), shortName.c_str());
    int answer = askYesNoCancel(formatText(95, applicationName), loadText(294), longName.c_str(),
                                shortName.c_str(), explanation);
    // No, Cancel and a closed box are alike here: nothing is renamed or deleted.
    if (answer != answerYes)
        return false;
    std::string longPath = directoryPart(path) + "/" + longName;
    if (auto moved = renameToExtension(longPath, "TMP", false))
        ::unlink(moved->c_str());
    return true;
}

// The words live in ring slots, valid until eight further texts are loaded, so a caller that keeps
// one must copy it. The kind none gives an empty text.
const char* fileKindWord(FileKind kind) {
    switch (kind) {
    case FileKind::temporary:
        return loadText(81);
    case FileKind::folder:
        return loadText(375);
    case FileKind::text:
        return loadText(376);
    case FileKind::none:
        break;
    }
    return "";
}

} // namespace tarn
