// A save that fails, or a program that dies, at any step of the save sequence always
// leaves a complete folder file under the folder's name.

#include "tests/folderdoc/folderdoc_fixture.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn::test {
namespace {

using Contents = std::vector<std::pair<std::string, std::string>>;

// Breaks off a folder save at a chosen step and checks what is left on disk and in memory.
// changedFolder supplies a folder that differs from its file, with texts in that file and in
// working files, so a save gathers from both places. The step hook makes a step fail by returning
// false, or ends a forked child inside it. Other tests use a file size limit or an altered folder
// file instead.
class SaveFailureTest : public FolderDocTest {
protected:
    const Contents oldContents{{"One", "1\r\n"}, {"Two", "2\r\n"}};
    const Contents newContents{{"One", "1\r\n"}, {"Two", "2\r\n"}, {"Three", "3\r\n"}};

    // An open folder whose file holds oldContents, changed to newContents in memory.
    std::unique_ptr<TFolderDocument> changedFolder(const std::string& path) {
        writeFile(path, buildFolderFile(folderWith(oldContents)));
        auto folder = open(path);
        EXPECT_TRUE(makeWorkingFile(*folder, "Two")); // texts from both places
        EXPECT_TRUE(folder->addTopicWithText("Three", "3\r\n"));
        return folder;
    }
};

// Takes a fresh folder through a failure at one step after another, then saves it again.
// syncDirectory is not in the table because its failure does not fail the save.
TEST_F(SaveFailureTest, FailedStepLeavesTheOldFileOpenAndTheFolderUsable) {
    struct Case {
        SaveStep step;
        const char* message;
    } cases[] = {
        {SaveStep::createTemporary, "Can not create file '"},
        {SaveStep::writeTemporary, "Can not write to Temporary file"},
        {SaveStep::syncTemporary, "Can not write to Temporary file"},
        {SaveStep::makeBackup, "Can not create file '"},
        {SaveStep::replaceBackup, "Can not create file '"},
        {SaveStep::replaceFile, "Strange error: Can not rename temp file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        std::string path = pathOf("f" + std::to_string(int(c.step)) + ".trn");
        auto folder = changedFolder(path);
        std::string before = fileBytes(path);
        // Cutting three characters keeps the dot, so full.trn gives full.tbk; the $TR and $TB
        // names are built the same way.
        std::string backup = path.substr(0, path.size() - 3) + "tbk";
        writeFile(backup, "older backup");
        setSaveStepHook([&](SaveStep step) { return step != c.step; });
        expectError(c.message);
        EXPECT_FALSE(folder->saveFolder(path, false));
        // Without clearing the hook the second save below would stop at the same step.
        setSaveStepHook({});

        EXPECT_EQ(fileBytes(path), before);
        EXPECT_FALSE(pathExists(path.substr(0, path.size() - 3) + "$TR"));
        EXPECT_FALSE(pathExists(path.substr(0, path.size() - 3) + "$TB"));
        // replaceFile runs after replaceBackup, so when it fails the older backup has already been
        // replaced.
        if (c.step != SaveStep::replaceFile) {
            EXPECT_EQ(fileBytes(backup), "older backup");
        }
        EXPECT_TRUE(folder->modified());
        EXPECT_EQ(contentsOf(*folder), newContents);
        // A second open must still be refused: the failed save has not let go of the folder's
        // file.
        LockedFile other;
        EXPECT_EQ(other.open(path), FileOpenResult::sharingViolation);
        // Once the trouble is gone the same folder saves.
        ASSERT_TRUE(folder->saveFolder(path, false));
        EXPECT_EQ(contentsOf(*folder), newContents);
        folder.reset();
        EXPECT_EQ(contentsOf(path), newContents);
    }
}

TEST_F(SaveFailureTest, FullDiskWhileWritingDeletesTheTemporaryFile) {
    std::string path = pathOf("full.trn");
    auto folder = changedFolder(path);
    // The 30000 bytes are well over the 8192 allowed below, and they are added before the limit
    // applies, so only the save runs into it.
    ASSERT_TRUE(folder->addTopicWithText("Big", std::string(30000, 'b')));
    std::string before = fileBytes(path);
    // Writes past 8 KiB fail as on a full disk.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; when it is
    // ignored, the write fails with an error instead.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard
    // limit again.
    small.rlim_cur = 8192;
    ::setrlimit(RLIMIT_FSIZE, &small);
    expectError("Can not write to Temporary file");
    bool ok = folder->saveFolder(path, false);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(pathExists(pathOf("full.$TR")));
    EXPECT_FALSE(pathExists(pathOf("full.tbk")));
    EXPECT_TRUE(folder->modified());
    EXPECT_EQ(contentsOf(*folder).size(), newContents.size() + 1);
}

TEST_F(SaveFailureTest, TextChangedBehindTheFolderStopsTheSaveWith417) {
    std::string path = pathOf("changed.trn");
    FolderFileLayout layout;
    writeFile(path, buildFolderFile(folderWith(oldContents), &layout));
    auto folder = open(path);
    // No text is edited, so both texts are still in the folder file and the save has to read them
    // from there.
    folder->setModified();
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const char word[2] = {9, 0};
    // The two bytes before the second text are its length word; 9 does not agree with the three
    // bytes of "2\r\n".
    ASSERT_EQ(::pwrite(fd, word, 2, off_t(layout.textStarts[1] - 2)), 2);
    ::close(fd);
    std::string before = fileBytes(path);
    expectError("An unexpected read error has occurred");
    EXPECT_FALSE(folder->saveFolder(path, false));
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(pathExists(pathOf("changed.$TR")));
}

TEST_F(SaveFailureTest, FailedDirectoryFlushStillCompletesTheSave) {
    std::string path = pathOf("dir.trn");
    auto folder = changedFolder(path);
    // syncDirectory comes after the file has been replaced, so the new contents are already under
    // the name.
    setSaveStepHook([](SaveStep step) { return step != SaveStep::syncDirectory; });
    ASSERT_TRUE(folder->saveFolder(path, false));
    EXPECT_EQ(contentsOf(*folder), newContents);
}

// A kill at any step leaves a complete folder file under the name (the old or the new)
// and a complete backup (the one before or the new one), never none.
TEST_F(SaveFailureTest, DyingBeforeAnyStepLeavesTheOldOrTheNewFileAndABackup) {
    const Contents olderContents{{"One", "0\r\n"}};
    const SaveStep steps[] = {SaveStep::createTemporary, SaveStep::writeTemporary,
                              SaveStep::syncTemporary,   SaveStep::makeBackup,
                              SaveStep::replaceBackup,   SaveStep::replaceFile,
                              SaveStep::syncDirectory};
    for (SaveStep dieAt : steps) {
        SCOPED_TRACE(int(dieAt));
        std::string path = pathOf("crash" + std::to_string(int(dieAt)) + ".trn");
        std::string backup = path.substr(0, path.size() - 3) + "tbk";
        writeFile(path, buildFolderFile(folderWith(oldContents)));
        writeFile(backup, buildFolderFile(folderWith(olderContents)));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The program: opens, changes and saves the folder, and dies at the step.
            setDialogService(nullptr);
            TFolderDocument folder(path);
            if (!folder.openFolderDocument() || !folder.addTopicWithText("Three", "3\r\n"))
                ::_exit(2);
            // The hook runs before its step, so the steps ahead of dieAt are done and dieAt itself
            // is not. _exit skips destructors, so nothing in the child tidies up.
            setSaveStepHook([dieAt](SaveStep step) {
                if (step == dieAt)
                    ::_exit(0);
                return true;
            });
            folder.saveFolder(path, false);
            ::_exit(3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        // 0 means the hook ended the child, 2 that opening or changing the folder failed, 3 that
        // the save returned without reaching the step.
        ASSERT_EQ(WEXITSTATUS(status), 0);
        Contents found = contentsOf(path);
        bool replaced = dieAt == SaveStep::syncDirectory;
        EXPECT_EQ(found, replaced ? newContents : oldContents);
        // replaceBackup puts the new backup in place, so only a death at one of the two later
        // steps finds oldContents there.
        bool backedUp = dieAt == SaveStep::replaceFile || dieAt == SaveStep::syncDirectory;
        EXPECT_EQ(contentsOf(backup), backedUp ? oldContents : olderContents);
        // The next save of the same folder is not disturbed by what the dead one left.
        auto folder = open(path);
        ASSERT_TRUE(folder->addTopicWithText("Four", "4\r\n"));
        ASSERT_TRUE(folder->saveFolder(path, false));
        folder.reset();
        // A death at syncDirectory leaves three topics, so four are expected here; an earlier
        // death leaves two, so three are.
        EXPECT_EQ(contentsOf(path).size(), found.size() + 1);
        EXPECT_EQ(contentsOf(backup), found);
        EXPECT_FALSE(pathExists(path.substr(0, path.size() - 3) + "$TB"));
    }
}

} // namespace
} // namespace tarn::test
