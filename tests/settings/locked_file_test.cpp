/*
 * Covers the locked folder file and the POSIX helpers beside it. Opening takes a lock that
 * excludes other holders, shared for readers and exclusive for writers, and it is held until the
 * file is closed. The tests follow the lock through a second open, another process and a move,
 * then check positioned reading and writing and the mapping that readers share. The last tests
 * deal with refusing anything but regular files, renaming without replacing, and resolving
 * symbolic links.
 */
#include "platform/locked_file.h"
#include "platform/posix_io.h"

#include "settings_test_support.h"
#include "test_environment.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn {
namespace {

// Every test starts with a closed ten-byte file whose digits equal their offsets, which makes
// expected contents easy to derive.
class LockedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = test::makeScratchDirectory("lock") + "/folder.trn";
        test::writeWholeFile(path, "0123456789");
    }
    std::string path;
};

TEST_F(LockedFileTest, ASecondOpenOfALockedFileIsASharingViolation) {
    LockedFile first;
    ASSERT_EQ(first.open(path), FileOpenResult::ok);
    LockedFile second;
    // The conflict arises within one process, so the lock has to belong to the open file and not
    // to the process. Classic fcntl record locks would let this second open pass.
    EXPECT_EQ(second.open(path), FileOpenResult::sharingViolation);
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.open(path, FileAccess::readOnly), FileOpenResult::sharingViolation);
    first.close();
    EXPECT_EQ(second.open(path), FileOpenResult::ok) << "closing releases the lock";
}

TEST_F(LockedFileTest, AnotherProcessIsRefusedWhileTheFileIsHeld) {
    LockedFile held;
    ASSERT_EQ(held.open(path), FileOpenResult::ok);
    // The child inherits the parent's descriptor, yet its own new open must still be refused. It
    // reports through its exit code and leaves by _exit, so that it neither runs the parent's
    // destructors nor goes on with the remaining tests.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        LockedFile other;
        ::_exit(other.open(path) == FileOpenResult::sharingViolation ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The check for a normal exit comes first because the exit code means nothing if a signal
    // ended the child.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(LockedFileTest, ReadersShareButKeepWritersOut) {
    LockedFile reader1, reader2, writer;
    ASSERT_EQ(reader1.open(path, FileAccess::readOnly), FileOpenResult::ok);
    EXPECT_EQ(reader2.open(path, FileAccess::readOnly), FileOpenResult::ok);
    // Both readers are still open here; a writer needs the file to itself.
    EXPECT_EQ(writer.open(path), FileOpenResult::sharingViolation);
}

TEST_F(LockedFileTest, OpenFailuresAreTold) {
    LockedFile file;
    EXPECT_EQ(file.open(path + ".missing"), FileOpenResult::notFound);
    // A missing parent directory is reported in the same way as a missing file.
    EXPECT_EQ(file.open(path + ".d/x"), FileOpenResult::notFound);
    EXPECT_EQ(file.open(path, FileAccess::readWrite, FileCreation::createNew),
              FileOpenResult::alreadyExists);
    // The skip stands after the other failures so that these are still checked when running as
    // root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root is never denied access by file permissions";
    ::chmod(path.c_str(), 0444);
    EXPECT_EQ(file.open(path), FileOpenResult::accessDenied);
}

TEST_F(LockedFileTest, ReadsWritesAndResizes) {
    LockedFile file;
    ASSERT_EQ(file.open(path), FileOpenResult::ok);
    EXPECT_EQ(file.size(), 10);
    char buffer[16] = {};
    EXPECT_EQ(file.seek(4), 4);
    EXPECT_EQ(file.read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(file.position(), 7);
    // Position 7 leaves the bytes 7 to 9, so a request for 16 gives 3.
    EXPECT_EQ(file.read(buffer, sizeof buffer), 3) << "short only at the end";
    EXPECT_EQ(file.seek(0, SEEK_END), 10);
    // Writing happens at the current position, which is the end here, and extends the file from 10
    // to 12 bytes.
    EXPECT_TRUE(file.write("AB", 2));
    EXPECT_TRUE(file.sync());
    EXPECT_EQ(file.size(), 12);
    EXPECT_TRUE(file.truncate(5));
    EXPECT_TRUE(file.close());
    EXPECT_EQ(test::readWholeFile(path), "01234");
}

TEST_F(LockedFileTest, CreationModes) {
    std::string fresh = path + ".new";
    LockedFile file;
    ASSERT_EQ(file.open(fresh, FileAccess::readWrite, FileCreation::createNew), FileOpenResult::ok);
    EXPECT_TRUE(file.write("abc", 3));
    file.close();
    // Opening or creating must leave existing contents alone, hence the three bytes written
    // before.
    ASSERT_EQ(file.open(fresh, FileAccess::readWrite, FileCreation::openOrCreate),
              FileOpenResult::ok);
    EXPECT_EQ(file.size(), 3) << "kept";
    LockedFile other;
    // Emptying has to wait until the lock is granted. Truncating as part of the open call would
    // wipe the holder's data even though the open is then refused.
    EXPECT_EQ(other.open(fresh, FileAccess::readWrite, FileCreation::truncate),
              FileOpenResult::sharingViolation);
    EXPECT_EQ(file.size(), 3) << "a held file is not emptied by a refused open";
    file.close();
    ASSERT_EQ(other.open(fresh, FileAccess::readWrite, FileCreation::truncate), FileOpenResult::ok);
    EXPECT_EQ(other.size(), 0);
}

TEST_F(LockedFileTest, MovingKeepsTheLock) {
    LockedFile first;
    ASSERT_EQ(first.open(path), FileOpenResult::ok);
    // The lock passes to the new object. The source must report itself closed, since closing the
    // same descriptor twice would drop the lock.
    LockedFile moved = std::move(first);
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(moved.isOpen());
    LockedFile other;
    EXPECT_EQ(other.open(path), FileOpenResult::sharingViolation);
}

// Readers of the open file share its mapping: it must never show bytes or a length the
// file no longer has, whichever way the file changed.
TEST_F(LockedFileTest, TheSharedMappingFollowsTheFile) {
    // Asks for the mapping anew on each call, because a change of the file may require another
    // one. The bytes are copied out, and a failed copy gives a text that no expected value equals.
    auto mapped = [](const LockedFile& file) {
        const MappedFile& map = file.mapping();
        std::string bytes(map.size(), '\0');
        return map.copyOut(0, bytes.data(), bytes.size()) ? bytes : "(unreadable)";
    };
    LockedFile file;
    ASSERT_EQ(file.open(path), FileOpenResult::ok);
    EXPECT_EQ(mapped(file), "0123456789");
    // Repeated calls hand out the same mapping object.
    EXPECT_EQ(&file.mapping(), &file.mapping());
    ASSERT_TRUE(file.truncate(4));
    EXPECT_EQ(mapped(file), "0123");
    // The write below would otherwise not be certain to start at the end; from position 4, its six
    // bytes give a length of 10.
    ASSERT_EQ(file.seek(0, SEEK_END), 4);
    ASSERT_TRUE(file.write("abcdef", 6));
    EXPECT_EQ(mapped(file), "0123abcdef");
    // Changed through the descriptor alone: the length tells.
    ASSERT_EQ(::ftruncate(file.fd(), 2), 0);
    EXPECT_EQ(mapped(file), "01");
    LockedFile moved = std::move(file);
    // The mapping goes along with the descriptor, so nothing remains visible through the source.
    EXPECT_FALSE(file.mapping().isMapped());
    EXPECT_EQ(mapped(moved), "01");
    ASSERT_TRUE(moved.truncate(0));
    EXPECT_FALSE(moved.mapping().isMapped()) << "an empty file has nothing to map";
    moved.close();
    EXPECT_FALSE(moved.mapping().isMapped());
}

// A FIFO without a writer or a device would make open(2) wait or read forever: anything
// but a regular file is refused at once, whichever way it is opened.
TEST_F(LockedFileTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
    const std::string fifo = path + ".fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = path + ".d";
    ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
    for (const std::string& name : {fifo, directory, std::string("/dev/null")}) {
        for (FileAccess access : {FileAccess::readOnly, FileAccess::readWrite}) {
            LockedFile file;
            EXPECT_EQ(file.open(name, access), FileOpenResult::notRegularFile) << name;
            EXPECT_FALSE(file.isOpen());
        }
        // Clearing errno first makes sure that the value checked below comes from this call.
        errno = 0;
        // Flags for creating and truncating must not get round the check either. A directory is
        // told apart by EISDIR; the FIFO and the device give ENXIO.
        EXPECT_EQ(openRegularFile(name, O_WRONLY | O_CREAT | O_TRUNC, 0600), -1) << name;
        EXPECT_EQ(errno, name == directory ? EISDIR : ENXIO) << name;
    }
    const int fd = openRegularFile(path, O_RDONLY);
    ASSERT_GE(fd, 0);
    // Opening without blocking is what keeps a FIFO from stalling the call, but the flag must not
    // stay on the descriptor that is handed out.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "blocking again once checked";
    // The descriptor is closed on exec, so programs started later do not inherit it.
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

TEST_F(LockedFileTest, RenameNoReplaceNeverReplaces) {
    const std::string from = path + ".new";
    const std::string to = path + ".target";
    test::writeWholeFile(from, "new");
    test::writeWholeFile(to, "theirs");
    errno = 0;
    // A plain rename would silently replace the target. Here the call fails with EEXIST, and both
    // files keep their contents.
    EXPECT_FALSE(renameNoReplace(from, to));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(test::readWholeFile(to), "theirs");
    EXPECT_EQ(test::readWholeFile(from), "new");

    ASSERT_EQ(::unlink(to.c_str()), 0);
    EXPECT_TRUE(renameNoReplace(from, to));
    EXPECT_EQ(test::readWholeFile(to), "new");
    struct stat st {};
    // The old name must be gone as well, which rules out that the file was merely linked under the
    // new name.
    EXPECT_NE(::lstat(from.c_str(), &st), 0);
}

TEST_F(LockedFileTest, FollowLinksReachesTheNamedFile) {
    const std::string dir = test::makeScratchDirectory("links");
    ASSERT_EQ(::mkdir((dir + "/real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir + "/links").c_str(), 0700), 0);
    // Relative targets are joined to the directory of the link, and the ".." stays in the result.
    // The rows depend on their order, since the chain goes through the link made by the first one.
    // A dangling link still gives the name it points to, and a loop ends with the path that was
    // asked for.
    const struct {
        const char* link;
        const char* target; // what the link holds
        std::string expected;
    } cases[] = {
        {"links/relative.trn", "../real/a.trn", dir + "/links/../real/a.trn"},
        {"links/absolute.trn", nullptr, dir + "/real/a.trn"},
        {"links/chain.trn", "relative.trn", dir + "/links/../real/a.trn"},
        {"links/dangling.trn", "../real/missing.trn", dir + "/links/../real/missing.trn"},
        {"links/loop.trn", "loop.trn", dir + "/links/loop.trn"},
    };
    test::writeWholeFile(dir + "/real/a.trn", "folder");
    for (const auto& c : cases) {
        // A null target stands for the absolute path, which is known only once the scratch
        // directory exists.
        const std::string target = c.target ? c.target : dir + "/real/a.trn";
        ASSERT_EQ(::symlink(target.c_str(), (dir + "/" + c.link).c_str()), 0) << c.link;
        EXPECT_EQ(followLinks(dir + "/" + c.link), c.expected) << c.link;
    }
    EXPECT_EQ(followLinks(dir + "/real/a.trn"), dir + "/real/a.trn");
    // A path that is not a link comes back unchanged, even when nothing exists there.
    EXPECT_EQ(followLinks(dir + "/real/none.trn"), dir + "/real/none.trn");
}

} // namespace
} // namespace tarn
