// The topic text store: readers over the folder file and working files, the length
// check before a text, working files and their removal.

#include "tests/folderdoc/folderdoc_fixture.h"

#include "test_environment.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn::test {
namespace {

using TextStoreTest = FolderDocTest;

TEST_F(TextStoreTest, ReadsTextsInPiecesOfAtMostTheChunkLimit) {
    std::string big(40000, 'x');
    big.replace(big.size() - 2, 2, "\r\n");
    auto folder = open(writeFolder("big.trn", folderWith({{"Big", big}, {"Empty", ""}})));

    auto reader = folder->openTextReader("Big");
    ASSERT_TRUE(reader);
    std::vector<std::size_t> sizes;
    std::string text;
    std::size_t n = 0;
    while (const char* chunk = reader->readChunk(&n)) {
        EXPECT_EQ(chunk[n], '\0');
        sizes.push_back(n);
        text.append(chunk, n);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{textChunkLimit, 40000 - textChunkLimit}));
    EXPECT_EQ(text, big);
    EXPECT_FALSE(reader->failed());

    auto empty = folder->openTextReader("Empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->finished());
    EXPECT_EQ(empty->readChunk(&n), nullptr);
    EXPECT_EQ(n, 0u);
}

TEST_F(TextStoreTest, ReadLineSplitsLongLinesAndConvertsCrLf) {
    auto folder = open(writeFolder("lines.trn", folderWith({{"T", "ab\r\ncdefgh\r\n\r\nlast"}})));
    struct Case {
        bool convert;
        std::size_t size;
        std::vector<std::string> lines;
    } cases[] = {
        {false, 100, {"ab\r\n", "cdefgh\r\n", "\r\n", "last"}},
        {true, 100, {"ab\n", "cdefgh\n", "\n", "last"}},
        {true, 4, {"ab\n", "cde", "fgh", "\n", "\n", "las", "t"}},
    };
    for (const Case& c : cases) {
        auto reader = folder->openTextReader("T");
        ASSERT_TRUE(reader);
        std::vector<std::string> lines;
        char buffer[100];
        while (std::size_t n = reader->readLine(buffer, c.size, c.convert)) {
            EXPECT_EQ(std::string(buffer), std::string(buffer, n));
            lines.emplace_back(buffer, n);
        }
        EXPECT_EQ(lines, c.lines) << "convert " << c.convert << " size " << c.size;
    }
}

TEST_F(TextStoreTest, ReadLineJoinsCrLfAcrossThePiecesItReads) {
    // The CR is the last byte of the first piece the reader takes from the file.
    std::string text = std::string(textChunkLimit - 1, 'a') + "\r\nb\r\n";
    auto folder = open(writeFolder("edge.trn", folderWith({{"T", text}})));
    auto reader = folder->openTextReader("T");
    ASSERT_TRUE(reader);
    std::vector<char> buffer(textChunkLimit + 10);
    EXPECT_EQ(reader->readLine(buffer.data(), buffer.size(), true), textChunkLimit);
    EXPECT_EQ(std::string(buffer.data() + textChunkLimit - 2), "a\n");
    EXPECT_EQ(reader->readLine(buffer.data(), buffer.size(), true), 2u);
    EXPECT_EQ(std::string(buffer.data()), "b\n");
    EXPECT_EQ(reader->readLine(buffer.data(), buffer.size(), true), 0u);
}

TEST_F(TextStoreTest, ChangedLengthWordGivesMessage417InsteadOfWrongText) {
    FolderFileLayout layout;
    std::string path = pathOf("changed.trn");
    writeFile(path, buildFolderFile(folderWith({{"A", "alpha\r\n"}, {"B", "beta\r\n"}}), &layout));
    auto folder = open(path);

    // Another program rewrites the length word before B's text behind our back.
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const char word[2] = {5, 0};
    ASSERT_EQ(::pwrite(fd, word, 2, off_t(layout.textStarts[1] - 2)), 2);
    ::close(fd);

    expectError("An unexpected read error has occurred on this folder");
    EXPECT_FALSE(folder->openTextReader("B"));
    EXPECT_NE(dialogs.requests().back().fields.at(101).find("Close the folder without saving"),
              std::string::npos);

    // Moving the text into a working file fails the same way; the topic stays where it is.
    expectError("An unexpected read error");
    EXPECT_FALSE(makeWorkingFile(*folder, "B"));
    EXPECT_TRUE(folder->topics().infoOf("B")->textInFolderFile());
    // The other topic still reads.
    EXPECT_TRUE(folder->openTextReader("A"));
}

TEST_F(TextStoreTest, WorkingFilesAreNumberedAndHoldTheText) {
    auto folder = open(writeFolder("w.trn", folderWith({{"A", "alpha\r\n"}, {"B", "beta\r\n"}})));
    ASSERT_TRUE(makeWorkingFile(*folder, "B"));
    ASSERT_TRUE(makeWorkingFile(*folder, "A"));
    const std::string& dir = folder->workingDirectory().path();
    EXPECT_NE(dir.find("/TARNTEMP-"), std::string::npos);
    EXPECT_EQ(dir.substr(dir.rfind('/') + 1, 6), "NTWORK");
    EXPECT_EQ(folder->topics().infoOf("B")->textStoreName(), dir + "/N0000000");
    EXPECT_EQ(folder->topics().infoOf("A")->textStoreName(), dir + "/N0000001");
    EXPECT_EQ(fileBytes(dir + "/N0000000"), "beta\r\n");
    // A topic already in a working file keeps it.
    ASSERT_TRUE(makeWorkingFile(*folder, "A"));
    EXPECT_EQ(folder->topics().infoOf("A")->textStoreName(), dir + "/N0000001");
    // A name taken by someone else is skipped.
    writeFile(dir + "/N0000002", "foreign");
    EXPECT_EQ(writeNewWorkingFile(*folder, "new"), dir + "/N0000003");
    EXPECT_EQ(fileBytes(dir + "/N0000002"), "foreign");
}

TEST_F(TextStoreTest, MissingWorkingFileGivesMessage26) {
    auto folder = open(writeFolder("m.trn", folderWith({{"A", "alpha\r\n"}})));
    ASSERT_TRUE(makeWorkingFile(*folder, "A"));
    std::string working = folder->topics().infoOf("A")->textStoreName();
    ::unlink(working.c_str());
    expectError("Can not open Temporary file: " + working);
    EXPECT_FALSE(folder->openTextReader("A"));
}

TEST_F(TextStoreTest, ClosingRemovesWorkingFilesAndDirectory) {
    auto folder = open(writeFolder("c.trn", folderWith({{"A", "alpha\r\n"}})));
    ASSERT_TRUE(folder->addTopicWithText("New", "fresh\r\n"));
    ASSERT_TRUE(makeWorkingFile(*folder, "A"));
    std::string dir = folder->workingDirectory().path();
    std::string newStore = folder->topics().infoOf("New")->textStoreName();
    EXPECT_EQ(fileBytes(newStore), "fresh\r\n");
    ASSERT_TRUE(pathExists(dir));

    folder->closeFolderDocument();
    EXPECT_FALSE(pathExists(newStore));
    EXPECT_FALSE(pathExists(dir));
    EXPECT_EQ(folder->topics().count(), 0u);
    EXPECT_FALSE(folder->folderFile().isOpen());
}

TEST_F(TextStoreTest, AfterSavingEditedTopicsStillReadFromTheirWorkingFiles) {
    std::string path = writeFolder("s.trn", folderWith({{"A", "alpha\r\n"}, {"B", "beta\r\n"}}));
    auto folder = open(path);
    ASSERT_TRUE(makeWorkingFile(*folder, "A"));
    folder->setModified();
    ASSERT_TRUE(folder->saveFolder(path, false));

    // The editor changes the working file after the save: the topic reads the change.
    std::string working = folder->topics().infoOf("A")->textStoreName();
    writeFile(working, "edited\r\n");
    std::string text;
    ASSERT_TRUE(readTopicText(*folder->topics().infoOf("A"), folder->folderFile(),
                              folder->fileName(), text));
    EXPECT_EQ(text, "edited\r\n");
    // B is read from the new folder file at its new place.
    ASSERT_TRUE(readTopicText(*folder->topics().infoOf("B"), folder->folderFile(),
                              folder->fileName(), text));
    EXPECT_EQ(text, "beta\r\n");
}

// Which working directories the next start removes: only one that a tarn left behind.
// Each is made by a real process that then dies without cleaning up.
TEST_F(TextStoreTest, OnlyDirectoriesLeftByTarnAreRemovedAtTheNextStart) {
    const std::string root = makeScratchDirectory("root");
    auto leftBy = [&](WorkingDirectoryMaker maker) {
        int pipeEnds[2];
        EXPECT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        if (child == 0) {
            setDialogService(nullptr);
            setWorkingDirectoryMaker(maker);
            auto* directory = new TWorkingDirectory; // never destroyed: the process dies
            LockedFile file;
            if (!directory->create(root) || directory->createWorkingFile(file).empty())
                ::_exit(1);
            (void)!::write(pipeEnds[1], directory->path().data(), directory->path().size());
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        char path[512] = {};
        (void)!::read(pipeEnds[0], path, sizeof path - 1);
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return std::string(path);
    };
    const std::string byTarn = leftBy(WorkingDirectoryMaker::tarn);
    const std::string byProgram = leftBy(WorkingDirectoryMaker::program);
    ASSERT_TRUE(pathExists(byTarn + "/N0000000"));
    EXPECT_EQ(fileBytes(byTarn + "/OWNER").substr(0, 5), "tarn ");
    EXPECT_EQ(fileBytes(byProgram + "/OWNER").substr(0, 8), "program ");
    // One that a live tarn holds, and one without a mark (its maker is unknown).
    setWorkingDirectoryMaker(WorkingDirectoryMaker::tarn);
    TWorkingDirectory live;
    ASSERT_TRUE(live.create(root));
    setWorkingDirectoryMaker(WorkingDirectoryMaker::program);
    const std::string unmarked = root + "/NTWORKZZ.ZZZ";
    ASSERT_EQ(::mkdir(unmarked.c_str(), 0700), 0);

    EXPECT_EQ(removeLeftWorkingDirectories(root), 1);
    EXPECT_FALSE(pathExists(byTarn));
    EXPECT_TRUE(pathExists(byProgram + "/N0000000"));
    EXPECT_TRUE(pathExists(live.path() + "/OWNER"));
    EXPECT_TRUE(pathExists(unmarked));
    // Once its owner is done, the live one goes the ordinary way.
    const std::string livePath = live.path();
    live.remove();
    EXPECT_FALSE(pathExists(livePath));
}

} // namespace
} // namespace tarn::test
