// Opening a folder with its exclusive lock, and saving it with its backup.

#include "tests/folderdoc/folderdoc_fixture.h"

#include "folder/folder_registries.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn::test {
namespace {

using OpenSaveTest = FolderDocTest;

// Another process holding a file with the program's exclusive lock.
class OtherProcessLock {
public:
    // Forks a child that tries the lock and reports 'y' or 'n' through the ready pipe. The
    // constructor blocks on that answer, so once it returns the lock is either held or known to
    // have failed. The child then sleeps in a read on the release pipe and keeps the file open
    // meanwhile.
    explicit OtherProcessLock(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        child = ::fork();
        if (child == 0) {
            LockedFile file;
            char c = file.open(path) == FileOpenResult::ok ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        // Stays 0 if the child dies without answering, which leaves locked false.
        char c = 0;
        (void)!::read(ready[0], &c, 1);
        locked = c == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // The byte wakes the child, which then exits and so gives up its lock. Waiting for it means
    // the file is free when the destructor returns, and no zombie process is left.
    ~OtherProcessLock() {
        (void)!::write(release[1], "x", 1);
        int status = 0;
        // With -1 waitpid would wait for any child of the test program, so a failed pipe or fork
        // must skip it.
        if (child > 0)
            ::waitpid(child, &status, 0);
        ::close(release[0]);
        ::close(release[1]);
    }
    bool locked = false;

private:
    // Child reads from element 0, parent writes to element 1.
    int release[2] = {-1, -1};
    pid_t child = -1;
};

TEST_F(OpenSaveTest, OpensAndHoldsTheFileExclusively) {
    std::string path = writeFolder("a.trn", folderWith({{"One", "1\r\n"}, {"Two", ""}}));
    auto folder = open(path);
    EXPECT_FALSE(folder->untitled());
    EXPECT_FALSE(folder->modified());
    EXPECT_EQ(openFolders().find(path), folder.get());
    EXPECT_EQ(contentsOf(*folder),
              (std::vector<std::pair<std::string, std::string>>{{"One", "1\r\n"}, {"Two", ""}}));
    // This second open comes from the same process, so the lock has to conflict between two file
    // objects and not just between two processes.
    LockedFile second;
    EXPECT_EQ(second.open(path), FileOpenResult::sharingViolation);
    // Destroying the document must both take it out of openFolders and free the lock; the two
    // checks below cover one each.
    folder.reset();
    EXPECT_EQ(openFolders().find(path), nullptr);
    EXPECT_EQ(second.open(path), FileOpenResult::ok);
}

TEST_F(OpenSaveTest, FolderHeldByAnotherProcessFailsWith27AndNothingIsWritten) {
    std::string path = writeFolder("held.trn", folderWith({{"One", "1\r\n"}}));
    // Taken before the lock is placed, as the reference for the byte comparison at the end.
    std::string before = fileBytes(path);
    OtherProcessLock other(path);
    ASSERT_TRUE(other.locked);

    TFolderDocument folder(path);
    bool windowClosed = false;
    folder.hooks().closeWindow = [&] { windowClosed = true; };
    expectError("Can not open TarnFolder file '" + path + "'!");
    EXPECT_FALSE(folder.openFolderDocument());
    // A document whose open failed drops back to untitled, although it was constructed with a
    // path.
    EXPECT_TRUE(folder.untitled());
    EXPECT_TRUE(folder.forceClose());
    EXPECT_TRUE(windowClosed);

    // Save As of another folder onto the held file is refused the same way.
    TFolderDocument untitled;
    // Without a path this starts an empty untitled folder, so no dialog is expected here.
    untitled.openFolderDocument();
    ASSERT_TRUE(untitled.addTopicWithText("X", "x\r\n"));
    // The user first agrees to overwrite the existing file; only then does the save run into the
    // lock and report it.
    expectQuestion("exists!", answerYes);
    expectError("Can not open TarnFolder file '" + path + "'!");
    EXPECT_FALSE(untitled.saveFolderAsName(path));

    EXPECT_EQ(fileBytes(path), before);
    // The refusal has to come before the temporary file or the backup is made, so neither may be
    // left beside the held file.
    EXPECT_FALSE(pathExists(pathOf("held.$TR")));
    EXPECT_FALSE(pathExists(pathOf("held.tbk")));
}

TEST_F(OpenSaveTest, SaveKeepsThePreviousFileAsBackupAndHoldsTheNewFile) {
    std::string path = writeFolder("s.trn", folderWith({{"One", "1\r\n"}}));
    std::string before = fileBytes(path);
    auto folder = open(path);
    // Read before the save, because the same document reports the raised value afterwards.
    std::uint16_t counter = folder->saveCounter();
    ASSERT_TRUE(folder->addTopicWithText("Two", "2"));
    bool desktopDeleted = false;
    folder->hooks().deleteFolderDesktop = [&](const std::string& name) {
        desktopDeleted = name == path;
    };
    // Marks the desktop as changed too, so that the save has to clear both flags.
    folder->setDesktopChanged();

    ASSERT_TRUE(folder->saveFolder(path, true));
    EXPECT_FALSE(folder->modified());
    EXPECT_FALSE(folder->desktopChanged());
    EXPECT_TRUE(desktopDeleted);
    EXPECT_EQ(folder->saveCounter(), counter + 1);
    // The backup is the old file byte for byte, not a rewritten copy with the same topics.
    EXPECT_EQ(fileBytes(pathOf("s.tbk")), before);
    EXPECT_FALSE(pathExists(pathOf("s.$TR")));
    // The lock moved to the new file.
    LockedFile other;
    EXPECT_EQ(other.open(path), FileOpenResult::sharingViolation);
    folder.reset();
    // The text without a final line break gained CR LF.
    EXPECT_EQ(contentsOf(path), (std::vector<std::pair<std::string, std::string>>{
                                    {"One", "1\r\n"}, {"Two", "2\r\n"}}));
}

// A folder is saved under the name it was opened from, also one without extension; a
// different folder under that name with ".trn" is none of its business.
TEST_F(OpenSaveTest, NameWithoutExtensionIsSavedUnderThatName) {
    std::string path = writeFolder("notes", folderWith({{"One", "1\r\n"}}));
    // Both files derive the same backup name, notes.tbk. The check on its bytes below shows that
    // the backup came from "notes" and not from "notes.trn".
    std::string other = writeFolder("notes.trn", folderWith({{"Other", "o\r\n"}}));
    std::string otherBytes = fileBytes(other);
    std::string before = fileBytes(path);
    auto folder = open(path);
    ASSERT_TRUE(folder->addTopicWithText("Two", "2\r\n"));
    ASSERT_TRUE(folder->saveFolder(folder->fileName(), false));
    EXPECT_EQ(folder->fileName(), path);
    EXPECT_EQ(fileBytes(other), otherBytes);
    EXPECT_EQ(fileBytes(pathOf("notes.tbk")), before);
    folder.reset();
    EXPECT_EQ(contentsOf(path), (std::vector<std::pair<std::string, std::string>>{
                                    {"One", "1\r\n"}, {"Two", "2\r\n"}}));
}

// A folder opened through a symbolic link is saved through it: the file it points to is
// replaced and backed up in its own directory, and the link stays a link.
// A folder whose name is one of the names a save derives from it (its backup's, the
// temporary file's, the backup's staging name) is never removed or replaced by its own
// save: that derived name takes the extension after the whole name instead, and a
// backup kept under another name is told once.
TEST_F(OpenSaveTest, SaveNeverRemovesTheFileItSaves) {
    // The backup field is the file expected to hold the previous state, and told says whether the
    // user gets a message about an unusual backup name. For "notes.tbk" the normal backup name is
    // the folder itself, so the extension is added after the whole name, giving "notes.tbk.tbk".
    struct Case {
        const char* name;
        const char* backup;
        bool told;
    } cases[] = {
        {"notes.tbk", "notes.tbk.tbk", true},
        {"kept.TBK", "kept.tbk", false}, // another name where case matters
        {"x.$TR", "x.tbk", false},
        {"y.$TB", "y.tbk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = writeFolder(c.name, folderWith({{"One", "1\r\n"}}));
        std::string before = fileBytes(path);
        auto folder = open(path);
        // Two saves for each case: the second one meets the backup left by the first, and must not
        // repeat the message. An unscripted dialog would fail the test.
        for (const char* topic : {"Two", "Three"}) {
            ASSERT_TRUE(folder->addTopicWithText(topic, "t\r\n"));
            if (c.told && std::string(topic) == "Two")
                dialogs.expect(scriptedAnswer("INFOMSG", 1, "its backup is kept as"));
            ASSERT_TRUE(folder->saveFolder(path, false));
            // Checked inside the loop so that the message is tied to the first save and cannot
            // arrive late with the second.
            ASSERT_TRUE(dialogs.satisfied()) << dialogs.report();
            EXPECT_TRUE(pathExists(path));
        }
        EXPECT_EQ(contentsOf(*folder).size(), 3u);
        folder.reset();
        EXPECT_EQ(contentsOf(path).size(), 3u);
        // The backup holds the state before the last save: "One" and "Two", without "Three".
        EXPECT_EQ(contentsOf(pathOf(c.backup)).size(), 2u);
    }
}

TEST_F(OpenSaveTest, FolderOpenedThroughALinkIsSavedThroughIt) {
    ASSERT_EQ(::mkdir(pathOf("real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(pathOf("links").c_str(), 0700), 0);
    std::string real = writeFolder("real/notes.trn", folderWith({{"One", "1\r\n"}}));
    std::string before = fileBytes(real);
    std::string link = pathOf("links/notes.trn");
    // The relative target is resolved from the directory of the link, so "../real" leads from
    // links to real. A save that resolved it from the current directory would miss the file.
    ASSERT_EQ(::symlink("../real/notes.trn", link.c_str()), 0);

    auto folder = open(link);
    ASSERT_TRUE(folder->addTopicWithText("Two", "2\r\n"));
    ASSERT_TRUE(folder->saveFolder(link, false));
    EXPECT_EQ(folder->fileName(), link);
    // The lock is on the new file behind the link.
    LockedFile other;
    // Opened by its real path, since the question is whether the replaced target is locked, not
    // the link.
    EXPECT_EQ(other.open(real), FileOpenResult::sharingViolation);
    folder.reset();

    struct stat st {};
    // stat would follow the link and report a regular file even if the link were intact, so the
    // link itself is examined.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(contentsOf(real), (std::vector<std::pair<std::string, std::string>>{
                                    {"One", "1\r\n"}, {"Two", "2\r\n"}}));
    EXPECT_EQ(fileBytes(pathOf("real/notes.tbk")), before);
    // The backup must be the old file itself and not another link.
    ASSERT_EQ(::lstat(pathOf("real/notes.tbk").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_FALSE(pathExists(pathOf("links/notes.tbk")));
    EXPECT_FALSE(pathExists(pathOf("links/notes.$TR")));
    EXPECT_FALSE(pathExists(pathOf("real/notes.$TR")));
}

TEST_F(OpenSaveTest, SaveWritesTheTextsInListOrderWhateverTheirPlaceInTheFile) {
    // With its line break B takes 30002 bytes against 3 for each neighbour, so a text read from a
    // wrong offset after the reordering shows up clearly.
    std::string big(30000, 'x');
    std::string path =
        writeFolder("o.trn", folderWith({{"A", "a\r\n"}, {"B", big + "\r\n"}, {"C", "c\r\n"}}));
    auto folder = open(path);
    TTopicDictionary& topics = folder->topics();
    ASSERT_TRUE(topics.setList({topics.findKey("C"), topics.findKey("B"), topics.findKey("A")}));
    // Without this the save would find nothing to write and the new order would never reach the
    // file.
    folder->setModified();
    ASSERT_TRUE(folder->saveFolder(path, false));
    std::vector<std::pair<std::string, std::string>> expected{
        {"C", "c\r\n"}, {"B", big + "\r\n"}, {"A", "a\r\n"}};
    // The document stays open across the save, so its topics must now be read from their new
    // places in the new file.
    EXPECT_EQ(contentsOf(*folder), expected);
    folder.reset();
    EXPECT_EQ(contentsOf(path), expected);
}

TEST_F(OpenSaveTest, NoBackupOptionLeavesNoBackup) {
    FolderFileDescription description = folderWith({{"One", "1\r\n"}});
    // The value 2 in this byte is what switches the backup off for the folder.
    description.setHeaderByte(headerAt::prefixFlags, 2);
    std::string path = writeFolder("n.trn", description);
    // An older backup is planted because leaving it would pass off a stale file as the latest one;
    // the save is expected to remove it.
    writeFile(pathOf("n.tbk"), "an older backup");
    auto folder = open(path);
    folder->setModified();
    ASSERT_TRUE(folder->saveFolder(path, false));
    EXPECT_FALSE(pathExists(pathOf("n.tbk")));
    EXPECT_EQ(contentsOf(*folder).size(), 1u);
}

TEST_F(OpenSaveTest, UnmodifiedFolderWritesOnlyItsDesktop) {
    std::string path = writeFolder("d.trn", folderWith({{"One", "1\r\n"}}));
    std::string before = fileBytes(path);
    auto folder = open(path);
    int desktopWrites = 0;
    // Counts the call and returns true, since the count is above zero after the increment, so the
    // save sees a successful desktop write.
    folder->hooks().writeFolderDesktop = [&](TFolderDocument&) { return ++desktopWrites > 0; };
    ASSERT_TRUE(folder->saveFolder(path, true));
    // With neither the folder nor the desktop changed, the save succeeds without calling the hook.
    EXPECT_EQ(desktopWrites, 0);
    folder->setDesktopChanged(); // the window was only moved
    ASSERT_TRUE(folder->saveFolder(path, true));
    EXPECT_EQ(desktopWrites, 1);
    // Moving the window must not rewrite the folder file, and hence must not push out a backup
    // either.
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(pathExists(pathOf("d.tbk")));
}

TEST_F(OpenSaveTest, ReadOnlyTargetAndReadOnlyBackupWriteNothing) {
    std::string path = writeFolder("r.trn", folderWith({{"One", "1\r\n"}}));
    std::string before = fileBytes(path);
    auto folder = open(path);
    // An unmodified folder would return success early and never reach the checks for read-only
    // files.
    folder->setModified();

    ::chmod(path.c_str(), 0444);
    expectError("File '" + path + "' is a read-only file!");
    EXPECT_FALSE(folder->saveFolder(path, false));
    ::chmod(path.c_str(), 0644);

    // The folder file is writable again by now, so the backup alone stops this second save.
    writeFile(pathOf("r.tbk"), "old backup");
    ::chmod(pathOf("r.tbk").c_str(), 0444);
    expectError("Backup file '" + pathOf("r.tbk") + "' is read only!");
    EXPECT_FALSE(folder->saveFolder(path, false));

    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(fileBytes(pathOf("r.tbk")), "old backup");
    EXPECT_FALSE(pathExists(pathOf("r.$TR")));
    // Both refusals leave the change pending, so the user can try again or save elsewhere.
    EXPECT_TRUE(folder->modified());
    // Still usable: the texts read from the old file.
    EXPECT_EQ(contentsOf(*folder).front().second, "1\r\n");
}

TEST_F(OpenSaveTest, SaveKeepsTheFilePermissions) {
    std::string path = writeFolder("p.trn", folderWith({{"One", "1\r\n"}}));
    ::chmod(path.c_str(), 0600);
    // A save puts a new file in place of the old one, so the mode has to be carried over on
    // purpose; otherwise it would come from the process's defaults.
    auto folder = open(path);
    folder->setModified();
    ASSERT_TRUE(folder->saveFolder(path, false));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(OpenSaveTest, SaveCounterRestartsAtZeroWhenItPasses32000) {
    // Each pair is the stored counter and the one after a save: 31999 still goes up to 32000,
    // while 32000 goes to 0 and not to 32001.
    for (auto [stored, after] : {std::pair{31999, 32000}, std::pair{32000, 0}}) {
        FolderFileDescription description = folderWith({{"One", "1\r\n"}});
        description.saveCounter = std::uint16_t(stored);
        std::string path = writeFolder("c" + std::to_string(stored) + ".trn", description);
        auto folder = open(path);
        folder->setModified();
        ASSERT_TRUE(folder->saveFolder(path, false));
        EXPECT_EQ(folder->saveCounter(), after);
    }
}

TEST_F(OpenSaveTest, LinkPlantedAsTheTemporaryFileIsNotWrittenThrough) {
    std::string path = writeFolder("l.trn", folderWith({{"One", "1\r\n"}}));
    writeFile(pathOf("victim"), "precious");
    // The link sits at the name the save uses for its temporary file. An ordinary open for writing
    // would follow it and overwrite "victim".
    ASSERT_EQ(::symlink(pathOf("victim").c_str(), pathOf("l.$TR").c_str()), 0);
    auto folder = open(path);
    folder->setModified();
    ASSERT_TRUE(folder->saveFolder(path, false));
    EXPECT_EQ(fileBytes(pathOf("victim")), "precious");
    // pathExists looks at the link itself, so this shows that the planted link is gone as well.
    EXPECT_FALSE(pathExists(pathOf("l.$TR")));
    folder.reset();
    EXPECT_EQ(contentsOf(path).size(), 1u);
}

TEST_F(OpenSaveTest, EarlierVersionsAreConvertedOnSave) {
    // The flags describe the state right after opening: whether the user is asked, and what
    // converted() and modified() return. 9046 and 9047 open unmodified, yet the save must still
    // rewrite them as 9049, so an older file version is by itself a reason to write.
    struct Case {
        std::uint16_t version;
        bool asks, converted, modified;
    } cases[] = {
        {9046, true, true, false},
        {9047, false, false, false},
        {9048, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        FolderFileDescription description = folderWith({{"One", "1\r\n"}});
        description.version = c.version;
        std::string path = writeFolder("v" + std::to_string(c.version) + ".trn", description);
        if (c.asks)
            expectQuestion("is in an earlier version format", answerYes);
        auto folder = open(path);
        EXPECT_EQ(folder->converted(), c.converted);
        EXPECT_EQ(folder->modified(), c.modified);
        // Opening converts only in memory; the document reports the version of the file on disk
        // until a save has replaced it.
        EXPECT_EQ(folder->fileVersion(), c.version);
        ASSERT_TRUE(folder->saveFolder(path, false));
        EXPECT_FALSE(folder->converted());
        EXPECT_EQ(folder->fileVersion(), 9049);
        EXPECT_EQ(contentsOf(*folder).front().second, "1\r\n");
    }
    // Refusing the conversion does not open the folder.
    FolderFileDescription old = folderWith({{"One", "1\r\n"}});
    old.version = 9048;
    std::string path = writeFolder("refused.trn", old);
    expectQuestion("is in an earlier version format", answerNo);
    TFolderDocument folder(path);
    EXPECT_FALSE(folder.openFolderDocument());
    // A folder that was never opened must close without asking anything.
    EXPECT_TRUE(folder.forceClose());
}

} // namespace
} // namespace tarn::test
