#pragma once

#include <filesystem>
#include <optional>
#include <string>

// File names and paths. This system keeps one name per file, so the "short" form of a
// path is the path itself and the conversions between the forms are identities; they
// still fail where a file or directory they must look up is missing. Paths are POSIX
// paths: a full path begins with "/", and there is no drive (splitPath yields an empty
// drive). Names are passed to the system as they are and compared with case.
namespace tarn {

// False when ForceShortNames is 1 in PPVDEBUG.INI, else true; decided on the first call.
bool longNamesInUse();
// Forgets that decision, so the next call reads PPVDEBUG.INI again.
void forgetLongNamesDecision();

// The long and short name of the path's last component (both the same here), from the
// file system: both empty when the file is not found. Always true (the service exists).
bool nameForms(const std::string& path, std::string& longName, std::string& shortName);

// True when the path could be converted (every component exists); unchanged either way.
// True without a look-up when long names are not in use or the path is empty. A path
// without a "/" fails.
bool toShortPath(std::string& path);
// Copies path to output. Fails when a directory on the path is missing; a missing last
// component succeeds. With emptyOnFailure the output is emptied on failure and when the
// last component is missing.
bool toLongPath(const std::string& path, std::string& output, bool emptyOnFailure);
// As toShortPath, for a path that may be relative (looked up from the current directory).
bool toShortPathRelative(std::string& path);
// toShortPathRelative, then the path made absolute and normalised (".", ".." and doubled
// "/" removed, without resolving links). False when the first step fails or the path is
// empty.
bool resolvePath(std::string& path);
// The path made absolute (from the current directory) and normalised: ".", ".." and
// doubled or trailing "/" removed, links kept as written (unless a ".." after a link to a
// directory leads elsewhere than the text says: then the file's real path). This is the one form in which
// a document's path enters the program. Empty for an empty path or when the current
// directory cannot be read.
std::string normalisedPath(const std::string& path);
// True when both paths name one file: the same device and inode where both exist,
// otherwise equal normalised paths (with case, as the file system compares names).
bool sameFile(const std::string& a, const std::string& b);
// True when long names are in use and the last component's long name differs from its
// short name (never on this system).
bool hasDistinctLongName(const std::string& path);

struct PathParts {
    std::string drive;     // always empty here
    std::string directory; // between the leading "/" and the last "/", without either
    std::string name;
    std::string extension; // after the name's last period, without it; a period that
                           // begins the name starts no extension (".bashrc")
};
// True when the path is absolute and has a non-empty last component.
bool splitPath(const std::string& path, PathParts& parts);
// The root "/" (after the drive, when one is given), the directory and "/" when it is
// not empty, the name, and a period and the extension when it is not empty. Never
// doubles a "/".
std::string joinPath(const PathParts& parts);

// The form of a path shown to the user: a relative path unchanged; with nameOnly the
// last component alone.
std::string displayPath(const std::string& path, bool nameOnly = false);

// A full path for path: unchanged when it is absolute with a name; a relative path with a
// name is completed with the current directory; the empty text otherwise.
std::string qualifyPath(const std::string& path);

// Makes the directory of a full path current; false when the path has no directory part
// or the change fails (callers report text 122 with the path).
bool enterDirectoryOf(const std::string& path);

// The path with its extension replaced by extension (the text after the last period of
// the last component, unless that period begins the name; appended when there is none).
// Every derived name (backups, temporary and desktop files) is made here, so ".bashrc"
// gets ".bashrc.BAK" and dot files never share one backup.
std::string withExtension(const std::string& path, const std::string& extension);

// Renames the file to the same name with the extension (a backup before a save), replacing
// an old file of that name. A read-only old file is not replaced: text 284, nothing
// changes, and nothing is returned. oldExtension receives the path's extension when given.
// waitShown: the wait cursor is shown and is taken away while the message is up.
std::optional<std::string> renameToExtension(const std::string& path, const std::string& extension,
                                             bool waitShown, std::string* oldExtension = nullptr);

// Replaces the path's extension. Without long names nothing is created. Otherwise the
// sibling must exist, or, with mustCreate, it is created (an existing one is emptied);
// text 285 when it cannot be created. False on failure (path unchanged).
bool siblingWithExtension(std::string& path, const std::string& extension, bool waitShown,
                          bool mustCreate);

// True, after text 286, when the file exists and cannot be written (no write permission
// for us, no write bit at all, or a read-only file system).
bool isReadOnlyFile(const std::string& path, bool waitShown);
// True when the file could be created (an existing file is emptied) and closed. Anything
// but a regular file (a FIFO, a device, a directory) is refused without blocking.
bool canCreateFile(const std::string& path);
// True when the path names an existing file that is not a directory.
bool fileExists(const std::string& path);

enum class ShippedFileCopy { copied, notCopied, permissionsNotAdded };
// Copies a file shipped with the program over the user's own copy of it at `to`, then
// adds the permission bits `added` to the copy (the shipped file may be read-only).
ShippedFileCopy copyShippedFile(const std::string& from, const std::string& to,
                                std::filesystem::perms added);

// The first 40 characters of text, followed by "..." when it is longer.
std::string shortenForDisplay(const std::string& text);

enum class UniqueNameKind { file, directory };
// Replaces the six X that end the template with AA.AAA, AA.AAB, ... (rightmost letter
// fastest) and creates the first name that is free: a file (mode 0600, O_CREAT|O_EXCL) or
// a directory (mode 0700), so no other process can take the same name in between. False
// when the template does not end in six X, every name is taken, or creation fails for
// another reason; the caller owns (and removes) what was created.
bool makeUniqueName(std::string& templ, UniqueNameKind kind);

// Before a generated file takes the short form of a name with a distinct long name: asks
// (text 294) whether the long-named file may be replaced, and on Yes moves it away
// (extension "TMP") and deletes it. True when the caller may proceed.
bool confirmShortNameUse(const std::string& path);

// The kind words inserted before file names in texts 26 to 30.
enum class FileKind { none, temporary, folder, text };
const char* fileKindWord(FileKind kind);

} // namespace tarn
