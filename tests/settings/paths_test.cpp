/*
 * Checks the path functions against real files, links, directories and pipes that each test makes
 * under the fixture's scratch directory. Most of the functions work in place or through output
 * parameters, so the tests look at the result text as well as the return value, above all after a
 * refusal. Where a call is expected to show an error message, its answer is queued beforehand with
 * expectError(). The last part covers the making of unique names, first in one process and then in
 * several that compete for the same names.
 */
#include "core/paths.h"

#include "core/settings.h"
#include "settings_test_support.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn {
namespace {

using test::pathExists;
using test::readWholeFile;
using test::writeWholeFile;

class PathsTest : public test::SettingsFixture {
protected:
    // The remembered decision has to be dropped after the write, because a test may have asked
    // longNamesInUse() before it calls this. The next question is then answered from the new
    // value.
    void forceShortNames() {
        profileFile(debugProfileName).write(sectionDebug, keyForceShortNames, "1");
        forgetLongNamesDecision();
    }
    // Call this before the function that shows the message. The text need only be a part of the
    // message body.
    void expectError(const std::string& contains) {
        ScriptedAnswer answer;
        answer.resource = "ERRORMSG";
        answer.bodyContains = contains;
        dialogs.expect(answer);
    }
};

TEST_F(PathsTest, ForceShortNamesTurnsTheLookUpsOff) {
    EXPECT_TRUE(longNamesInUse());
    std::string missing = "/no such dir/My Notes/Ideas.trn";
    // toShortPath() changes its argument in place, so the original stays in `missing` for the
    // comparisons below.
    std::string path = missing;
    EXPECT_FALSE(toShortPath(path)) << "with long names a missing file cannot be converted";

    forceShortNames();
    EXPECT_FALSE(longNamesInUse());
    EXPECT_TRUE(toShortPath(path));
    // The same string went through the refused call and the accepted one, so a change made by
    // either would show here.
    EXPECT_EQ(path, missing);
    EXPECT_EQ(displayPath(missing), missing);
    std::string output;
    EXPECT_TRUE(toLongPath(missing, output, true));
    EXPECT_EQ(output, missing);
}

TEST_F(PathsTest, NameFormsAndConversionsAnswerFromTheFileSystem) {
    std::string file = scratch + "/Long Name.trn";
    writeWholeFile(file, "x");
    std::string longName, shortName;
    EXPECT_TRUE(nameForms(file, longName, shortName));
    EXPECT_EQ(longName, "Long Name.trn");
    EXPECT_EQ(shortName, "Long Name.trn");
    // A missing file is a success with two empty names, so a caller has to look at the names and
    // not at the result alone. Both strings still hold "Long Name.trn" from the call before, which
    // shows that they are cleared.
    EXPECT_TRUE(nameForms(scratch + "/missing", longName, shortName));
    EXPECT_EQ(longName, "");
    EXPECT_EQ(shortName, "");
    EXPECT_FALSE(hasDistinctLongName(file));

    std::string path = file;
    EXPECT_TRUE(toShortPath(path));
    EXPECT_EQ(path, file);
    std::string output;
    EXPECT_TRUE(toLongPath(file, output, true));
    EXPECT_EQ(output, file);
    // The last argument decides about a file that does not exist in a directory that does: false
    // gives the path back, true gives an empty output, and both return true. Only the missing
    // directory further down makes the call fail.
    EXPECT_TRUE(toLongPath(scratch + "/new.trn", output, false)) << "a file not made yet";
    EXPECT_EQ(output, scratch + "/new.trn");
    EXPECT_TRUE(toLongPath(scratch + "/new.trn", output, true));
    EXPECT_EQ(output, "");
    EXPECT_FALSE(toLongPath(scratch + "/gone/new.trn", output, true)) << "a missing directory";
    EXPECT_EQ(output, "");
    path = "relative.trn";
    EXPECT_FALSE(toShortPath(path)) << "a path without a separator";
}

TEST_F(PathsTest, ResolvePathQualifiesExistingPaths) {
    std::filesystem::create_directory(scratch + "/sub");
    writeWholeFile(scratch + "/sub/a.trn", "x");
    test::ScopedCurrentDirectory here(scratch);
    // Dropping "." and the pair "sub/..", and folding the doubled slash, leaves sub/a.trn, which
    // is then put behind the current directory.
    std::string path = "./sub/../sub//a.trn";
    EXPECT_TRUE(resolvePath(path));
    // The prefix is taken from current_path() and not from scratch, since the system reports the
    // directory with symbolic links resolved and the two texts may differ.
    EXPECT_EQ(path, std::filesystem::current_path().string() + "/sub/a.trn");
    path = "sub/missing.trn";
    EXPECT_FALSE(resolvePath(path));
    // A path that cannot be resolved stays as the caller wrote it, still relative.
    EXPECT_EQ(path, "sub/missing.trn");
    path = "";
    EXPECT_FALSE(resolvePath(path));
}

TEST_F(PathsTest, OneFileHoweverItsPathIsSpelled) {
    std::filesystem::create_directory(scratch + "/sub");
    writeWholeFile(scratch + "/dup.txt", "x");
    writeWholeFile(scratch + "/notes.txt", "lower");
    // This needs a file system that tells upper from lower case; on another one the second write
    // would replace the first file and the case test below would fail.
    writeWholeFile(scratch + "/NOTES.txt", "upper");
    std::filesystem::create_symlink("dup.txt", scratch + "/link.txt");
    std::filesystem::create_hard_link(scratch + "/dup.txt", scratch + "/hard.txt");
    // A link to a directory elsewhere, and a file of the same name at both ends of "..".
    std::filesystem::create_directories(scratch + "/far/deep");
    writeWholeFile(scratch + "/far/dup.txt", "far");
    // From sub, "deep/.." leads to far and not back to sub, so "deep/../dup.txt" is far/dup.txt.
    // Striking out "deep/.." as mere text would give sub/dup.txt instead.
    std::filesystem::create_directory_symlink(scratch + "/far/deep", scratch + "/sub/deep");
    test::ScopedCurrentDirectory here(scratch + "/sub");
    // The expected texts start from the resolved parent directory, as a relative path can only be
    // completed from what the system reports.
    const std::string up = std::filesystem::current_path().parent_path().string();

    // A trailing slash is dropped except for the root, where it is the whole path. An empty path
    // stays empty and does not become the current directory.
    const struct {
        const char* name;
        std::string path;
        std::string normal;
    } forms[] = {
        {"relative with ..", "../dup.txt", up + "/dup.txt"},
        {"doubled slash and .", up + "//sub/./../dup.txt", up + "/dup.txt"},
        {"trailing slash", up + "/sub/", up + "/sub"},
        {"root", "/", "/"},
        {".. after a link to a directory is where the link leads", "deep/../dup.txt",
         std::filesystem::canonical(scratch + "/far/dup.txt").string()},
        {"empty", "", ""},
    };
    for (const auto& f : forms)
        EXPECT_EQ(normalisedPath(f.path), f.normal) << f.name;

    // Existing files are compared by what they are, so links of both kinds match their target.
    // Missing files can only be compared by their normal paths, letter case included. Two empty
    // paths are equal as text and still do not count as one file.
    const struct {
        const char* name;
        std::string a, b;
        bool same;
    } pairs[] = {
        {"relative and absolute", "../dup.txt", scratch + "/dup.txt", true},
        {"doubled slash", scratch + "//dup.txt", scratch + "/./dup.txt", true},
        {"symbolic link", scratch + "/link.txt", scratch + "/dup.txt", true},
        {"hard link", scratch + "/hard.txt", scratch + "/dup.txt", true},
        {"names differing in case are two files", scratch + "/notes.txt", scratch + "/NOTES.txt",
         false},
        {"missing files by their normal paths", scratch + "/gone.txt", scratch + "/sub/../gone.txt",
         true},
        {"missing files with case", scratch + "/gone.txt", scratch + "/GONE.txt", false},
        {"a missing and an existing file", scratch + "/gone.txt", scratch + "/dup.txt", false},
        {"empty paths name nothing", "", "", false},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(sameFile(p.a, p.b), p.same) << p.name;
}

TEST_F(PathsTest, SplitPathTakesAbsolutePathsApart) {
    // The directory comes without its outer slashes and the extension without its period. Only the
    // last period counts, so "b.c.d" gives name "b.c" and extension "d", and a period that starts
    // the name does not count at all.
    struct Case {
        const char* path;
        bool ok;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"/home/ann/notes.trn", true, "home/ann", "notes", "trn"},
        {"/notes.trn", true, "", "notes", "trn"},
        {"/a/b.c.d", true, "a", "b.c", "d"},
        {"/a/README", true, "a", "README", ""},
        {"/home/ann/.bashrc", true, "home/ann", ".bashrc", ""},
        {"/home/ann/.notes.trn", true, "home/ann", ".notes", "trn"},
        {"/a/dir/", false, "", "", ""},
        {"notes.trn", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        // Made anew for every case, so that the empty parts expected after a refusal are not
        // disturbed by the case before.
        PathParts parts;
        EXPECT_EQ(splitPath(c.path, parts), c.ok) << c.path;
        EXPECT_EQ(parts.drive, "") << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
        // Refused paths leave the parts empty, so there is nothing to put together again.
        if (c.ok) {
            EXPECT_EQ(joinPath(parts), c.path) << "round trip";
        }
    }
}

TEST_F(PathsTest, JoinPathNeverDoublesTheSeparator) {
    // The values are drive, directory, name and extension. An empty directory means the root and
    // gives one slash, not two.
    EXPECT_EQ(joinPath({"", "", "NOTES", "TRN"}), "/NOTES.TRN");
    // Slashes already present are kept and missing ones added: "/home/ann/" is used as it is,
    // while "home" becomes "/home/". With an empty extension the period is left out too.
    EXPECT_EQ(joinPath({"", "/home/ann/", "NOTES", ""}), "/home/ann/NOTES");
    EXPECT_EQ(joinPath({"", "home", "a", "b"}), "/home/a.b");
}

TEST_F(PathsTest, QualifyPathCompletesRelativeNames) {
    test::ScopedCurrentDirectory here(scratch);
    std::string current = std::filesystem::current_path().string();
    // None of these files exists: the path is completed as text, unlike with resolvePath(), which
    // refuses a missing file.
    EXPECT_EQ(qualifyPath("NOTES.TRN"), current + "/NOTES.TRN");
    EXPECT_EQ(qualifyPath("sub/Notes.trn"), current + "/sub/Notes.trn");
    EXPECT_EQ(qualifyPath("/Data/Notes.trn"), "/Data/Notes.trn") << "kept as written";
    EXPECT_EQ(qualifyPath("/Notes.trn"), "/Notes.trn") << "a file in the root directory";
    EXPECT_EQ(qualifyPath(""), "");
    // A path that ends in a slash names no file, and the answer is an empty string, the same as
    // for empty input.
    EXPECT_EQ(qualifyPath("sub/"), "");
}

TEST_F(PathsTest, EnterDirectoryOfChangesToTheFilesDirectory) {
    std::filesystem::create_directory(scratch + "/into");
    test::ScopedCurrentDirectory here(scratch);
    EXPECT_TRUE(enterDirectoryOf(scratch + "/into/file.trn"));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(scratch + "/into"));
    // This starts from "into" and not from scratch, so a failed call that moved the process
    // elsewhere would be noticed.
    EXPECT_FALSE(enterDirectoryOf(scratch + "/missing/file.trn"));
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(scratch + "/into"))
        << "a failure leaves the current directory";
    // A bare file name has no directory part to enter and is refused, even though it could be read
    // as the current directory.
    EXPECT_FALSE(enterDirectoryOf("file.trn"));
}

TEST_F(PathsTest, DisplayPathShowsNamesAsTheyAre) {
    std::string file = scratch + "/Meine Notizen.trn";
    writeWholeFile(file, "x");
    EXPECT_EQ(displayPath(file), file);
    EXPECT_EQ(displayPath(file, true), "Meine Notizen.trn");
    // The file need not exist for its name to be cut out of the path.
    EXPECT_EQ(displayPath(scratch + "/not yet.trn", true), "not yet.trn");
    EXPECT_EQ(displayPath(scratch + "/not yet.trn"), scratch + "/not yet.trn");
    // Asking for the name alone has no effect on a relative path, which is shown whole.
    EXPECT_EQ(displayPath("relative/x.trn", true), "relative/x.trn");
}

TEST_F(PathsTest, ShortenForDisplayKeepsFortyCharacters) {
    std::string forty(40, 'a');
    EXPECT_EQ(shortenForDisplay(forty), forty);
    // The three periods come on top of the forty characters, so a shortened text is 43 characters
    // long.
    EXPECT_EQ(shortenForDisplay(forty + "b"), forty + "...");
    EXPECT_EQ(shortenForDisplay(""), "");
    std::string umlauts;
    for (int i = 0; i < 41; ++i)
        umlauts += "\xC3\xA4"; // U+00E4
    // Each of the 41 letters takes two bytes, 82 in all; forty letters are the first 80 bytes. A
    // cut after 40 bytes would keep only twenty letters, and one after an odd number of bytes
    // would split a letter.
    EXPECT_EQ(shortenForDisplay(umlauts), umlauts.substr(0, 80) + "...")
        << "characters are counted, not bytes";
}

TEST_F(PathsTest, RenameToExtensionReplacesAnOldBackup) {
    std::string file = scratch + "/notes.trn";
    writeWholeFile(file, "new");
    // The name is taken on purpose: the earlier backup has to give way to the new one.
    writeWholeFile(scratch + "/notes.TBK", "old backup");
    std::string oldExtension;
    auto backup = renameToExtension(file, "TBK", false, &oldExtension);
    ASSERT_TRUE(backup);
    EXPECT_EQ(*backup, scratch + "/notes.TBK");
    EXPECT_EQ(oldExtension, "trn");
    EXPECT_EQ(readWholeFile(*backup), "new");
    EXPECT_FALSE(pathExists(file));

    // The source is gone by now, and the backup is the only copy left. Deleting the target before
    // looking at the source would lose it, hence the check of its content after this call and
    // after the next.
    EXPECT_FALSE(renameToExtension(file, "TBK", false)) << "nothing to rename";
    EXPECT_EQ(readWholeFile(*backup), "new");
    EXPECT_FALSE(renameToExtension(*backup, "TBK", false)) << "onto itself";
    EXPECT_EQ(readWholeFile(*backup), "new");
    // An empty extension takes the period away as well, giving "notes" and not "notes.".
    EXPECT_EQ(*renameToExtension(scratch + "/notes.TBK", "", false), scratch + "/notes");
}

TEST_F(PathsTest, RenameToExtensionLeavesBothFilesOnAReadOnlyBackup) {
    std::string file = scratch + "/report.txt";
    std::string backup = scratch + "/report.BAK";
    writeWholeFile(file, "current");
    writeWholeFile(backup, "protected");
    ::chmod(backup.c_str(), 0444); // no write bit: read-only for root as well
    expectError("Backup file '" + backup + "' is read only!");
    // The system's rename only asks for write permission on the directory and would replace the
    // protected file, so the refusal has to come from a check made before it.
    EXPECT_FALSE(renameToExtension(file, "BAK", false));
    EXPECT_EQ(readWholeFile(file), "current");
    EXPECT_EQ(readWholeFile(backup), "protected");
}

TEST_F(PathsTest, SiblingWithExtensionFindsOrCreatesTheSibling) {
    std::string file = scratch + "/notes.trn";
    writeWholeFile(file, "folder");
    std::string path = file;
    // Without the create flag a sibling that does not exist is a refusal, and the path is replaced
    // only on success.
    EXPECT_FALSE(siblingWithExtension(path, "tdk", false, false)) << "no sibling yet";
    EXPECT_EQ(path, file);

    writeWholeFile(scratch + "/notes.$TR", "stale");
    EXPECT_TRUE(siblingWithExtension(path, "$TR", false, false));
    EXPECT_EQ(path, scratch + "/notes.$TR");
    EXPECT_EQ(readWholeFile(path), "stale");

    path = file;
    // The create flag empties a sibling that is already there, so "stale" is gone afterwards.
    EXPECT_TRUE(siblingWithExtension(path, "$TR", false, true));
    EXPECT_EQ(readWholeFile(path), "") << "made again, empty";

    // A directory that occupies the name makes the creation fail for every user, root included.
    std::filesystem::create_directory(scratch + "/notes.dir");
    path = file;
    expectError("Can not create file '" + scratch + "/notes.dir'!");
    EXPECT_FALSE(siblingWithExtension(path, "dir", false, true));
    EXPECT_EQ(path, file);

    forceShortNames();
    // With long names off nothing is looked up, so the new name is accepted although even its
    // directory is missing. The same call without a sibling was refused at the top of this test.
    path = scratch + "/gone/notes.trn";
    EXPECT_TRUE(siblingWithExtension(path, "tdk", false, false));
    EXPECT_EQ(path, scratch + "/gone/notes.tdk");
}

TEST_F(PathsTest, FileChecks) {
    std::string file = scratch + "/file.txt";
    writeWholeFile(file, "text");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(scratch)) << "a directory";
    EXPECT_FALSE(fileExists(scratch + "/missing"));
    EXPECT_FALSE(fileExists(""));

    EXPECT_FALSE(isReadOnlyFile(file, false));
    // A missing file is not reported as read-only. No message is queued up to here, as the first
    // one belongs to the call after the chmod.
    EXPECT_FALSE(isReadOnlyFile(scratch + "/missing", false));
    ::chmod(file.c_str(), 0444);
    expectError("File '" + file + "' is a read-only file!");
    EXPECT_TRUE(isReadOnlyFile(file, false));
    ::chmod(file.c_str(), 0644);

    // The question is answered by really opening the file, which leaves an empty file behind. It
    // may therefore be asked only about a file that is going to be overwritten anyway.
    EXPECT_TRUE(canCreateFile(file));
    EXPECT_EQ(readWholeFile(file), "") << "an existing file is emptied";
    EXPECT_TRUE(canCreateFile(scratch + "/created"));
    EXPECT_TRUE(fileExists(scratch + "/created"));
    EXPECT_FALSE(canCreateFile(scratch + "/missing/created"));
}

// canCreateFile in a child process that an alarm ends if it blocks: the exit status,
// or -1 when it hung.
int canCreateFileWithin(const std::string& path, unsigned seconds) {
    // Opening a FIFO for writing normally waits until somebody reads from it. A separate process
    // keeps such a wait from stopping the whole test run.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(canCreateFile(path) ? 1 : 0);
    }
    // The child leaves through _exit() with 1 for accepted and 0 for refused, so it never returns
    // into the test framework it was copied from.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The alarm signal ends the child without an exit status, so WIFEXITED is false and the answer
    // is -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PathsTest, CanCreateFileRefusesWhatIsNotARegularFile) {
    const std::string fifo = scratch + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(canCreateFileWithin(fifo, 5), 0) << "no reader: refused, not blocked";
    // With a reader the open succeeds, but a FIFO is still no file to write into.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the reader open the pipe although no writer is there yet.
    ASSERT_GE(reader, 0);
    // With the reader in place an open for writing cannot wait, so the call can be made directly
    // and without a child.
    EXPECT_FALSE(canCreateFile(fifo));
    ::close(reader);
    EXPECT_FALSE(canCreateFile("/dev/null"));
    EXPECT_FALSE(canCreateFile(scratch)) << "a directory";
}

TEST_F(PathsTest, WithExtensionReplacesOnlyTheLastComponentsExtension) {
    // The period in "/a.b" belongs to a directory; searching the whole path for the last period
    // would cut there whenever the file has no extension, as in the next line.
    EXPECT_EQ(withExtension("/a.b/notes.trn", "TBK"), "/a.b/notes.TBK");
    EXPECT_EQ(withExtension("/a.b/notes", "tdk"), "/a.b/notes.tdk");
    EXPECT_EQ(withExtension("notes.x.trn", "BAK"), "notes.x.BAK");
}

TEST_F(PathsTest, ALeadingPeriodStartsNoExtension) {
    // The new extension is appended when the only period is the leading one: ".bashrc" becomes
    // ".bashrc.BAK". With a second period, as in ".notes.trn", the text after it is replaced as
    // usual.
    const struct {
        const char* path;
        const char* extension;
        const char* derived;
    } cases[] = {
        {"/home/ann/.bashrc", "BAK", "/home/ann/.bashrc.BAK"},
        {"/home/ann/.notes", "$TR", "/home/ann/.notes.$TR"},
        {"/home/ann/.notes", "tbk", "/home/ann/.notes.tbk"},
        {"/home/ann/.notes", "tdk", "/home/ann/.notes.tdk"},
        {"/home/ann/.notes.trn", "tbk", "/home/ann/.notes.tbk"},
        {".profile", "BAK", ".profile.BAK"},
        {"/a.b/.c", "", "/a.b/.c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withExtension(c.path, c.extension), c.derived) << c.path;

    // Backups of two dot files in one directory stay apart.
    const std::string bashrc = scratch + "/.bashrc", profile = scratch + "/.profile";
    writeWholeFile(bashrc, "bash");
    writeWholeFile(profile, "profile");
    // Were the leading period taken for the start of an extension, both files would be renamed to
    // ".BAK", and the second would replace the first.
    EXPECT_EQ(renameToExtension(bashrc, "BAK", false), bashrc + ".BAK");
    EXPECT_EQ(renameToExtension(profile, "BAK", false), profile + ".BAK");
    EXPECT_EQ(readWholeFile(bashrc + ".BAK"), "bash");
    EXPECT_EQ(readWholeFile(profile + ".BAK"), "profile");

    std::string sibling = scratch + "/.notes";
    writeWholeFile(sibling, "folder");
    EXPECT_TRUE(siblingWithExtension(sibling, "$TR", false, true));
    EXPECT_EQ(sibling, scratch + "/.notes.$TR");
}

TEST_F(PathsTest, MakeUniqueNameCountsUpFromAA_AAA) {
    std::string name = scratch + "/NTWORKXXXXXX";
    // The six capital X at the end are replaced by six characters, two letters, a period and three
    // letters, and the file or directory is created at once under that name.
    ASSERT_TRUE(makeUniqueName(name, UniqueNameKind::directory));
    EXPECT_EQ(name, scratch + "/NTWORKAA.AAA");
    EXPECT_TRUE(std::filesystem::is_directory(name));

    name = scratch + "/NTWORKXXXXXX";
    // Directories and files draw on the same names: AA.AAA is held by the directory above, so the
    // file gets AA.AAB.
    ASSERT_TRUE(makeUniqueName(name, UniqueNameKind::file)) << "a file does not take a taken name";
    EXPECT_EQ(name, scratch + "/NTWORKAA.AAB");
    EXPECT_TRUE(fileExists(name));

    // With AAA and AAB taken already, C to Z use up the last letter, and the next free name after
    // AA.AAZ is AA.ABA.
    for (char c = 'C'; c <= 'Z'; ++c)
        writeWholeFile(scratch + "/NTWORKAA.AA" + c, "");
    name = scratch + "/NTWORKXXXXXX";
    ASSERT_TRUE(makeUniqueName(name, UniqueNameKind::file));
    EXPECT_EQ(name, scratch + "/NTWORKAA.ABA") << "the rightmost letter varies fastest";

    // No X, five X and six small x: none of them is a valid pattern.
    for (const char* bad : {"NTWORK", "NTWORKXXXXX", "NTWORKxxxxxx"}) {
        name = scratch + "/" + bad;
        EXPECT_FALSE(makeUniqueName(name, UniqueNameKind::file)) << bad;
    }
    name = scratch + "/missing/NTWORKXXXXXX";
    // Creation fails here for every name alike. Taking that for a name in use would mean trying
    // all 26 to the fifth power, nearly twelve million.
    EXPECT_FALSE(makeUniqueName(name, UniqueNameKind::directory)) << "fails without searching on";
}

TEST_F(PathsTest, MakeUniqueNameNeverGivesTwoProcessesTheSameName) {
    constexpr int children = 4;
    constexpr int namesEach = 25;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // All children start from the same pattern in the same directory, so they keep competing for
    // the next free name.
    for (int child = 0; child < children; ++child) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeEnds[0]);
            for (int i = 0; i < namesEach; ++i) {
                std::string name = scratch + "/NXXXXXX";
                // Even rounds make directories and odd ones files, so the two kinds compete as
                // well: 13 directories and 12 files for each child.
                bool ok =
                    makeUniqueName(name, i % 2 ? UniqueNameKind::file : UniqueNameKind::directory);
                std::string line = (ok ? name : std::string("failed")) + "\n";
                // The line goes out in a single write, because a pipe keeps writes of up to
                // PIPE_BUF bytes whole and lines from different children then cannot mix.
                if (::write(pipeEnds[1], line.data(), line.size()) < 0)
                    ::_exit(2);
            }
            ::_exit(0);
        }
    }
    ::close(pipeEnds[1]);
    std::string all;
    char buffer[4096];
    // The read returns 0 only when no write end is open any more, which is why the parent had to
    // close its own before this loop.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, std::size_t(n));
    ::close(pipeEnds[0]);
    // Waiting comes after reading, since a child that is stuck on a full pipe would never exit.
    for (int child = 0; child < children; ++child) {
        int status = 0;
        ::wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> names;
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos;
         start = end + 1, ++lines)
        names.insert(all.substr(start, end - start));
    EXPECT_EQ(lines, std::size_t(children * namesEach));
    // A name given out twice enters the set once and makes it smaller than the number of lines. A
    // single "failed" would pass as one more distinct name, so it is looked for separately.
    EXPECT_EQ(names.size(), lines) << "every name was handed out once";
    EXPECT_EQ(names.count("failed"), 0u);
}

TEST_F(PathsTest, FileKindWordsAndShortNameQuestion) {
    EXPECT_STREQ(fileKindWord(FileKind::none), "");
    EXPECT_STREQ(fileKindWord(FileKind::temporary), "Temporary");
    EXPECT_STREQ(fileKindWord(FileKind::folder), "TarnFolder");
    EXPECT_STREQ(fileKindWord(FileKind::text), "Text");
    // One name per file here: nothing to ask before a generated file takes the name.
    EXPECT_TRUE(confirmShortNameUse(scratch + "/Help Project.hpj"));
}

} // namespace
} // namespace tarn
