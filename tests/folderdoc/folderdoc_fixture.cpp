/*
 * Each test gets its own scratch directory and a scripted dialog service installed in place of the
 * current one, which TearDown puts back. A test builds folder files with folderWith and
 * writeFolder, opens them as documents, and compares contents as (name, text) pairs from
 * contentsOf. Dialogs must be announced through expectError or expectQuestion before the call that
 * raises them, because TearDown fails the test if a scripted answer is left over.
 */
#include "tests/folderdoc/folderdoc_fixture.h"

#include "folder/folder_registries.h"
#include "test_environment.h"
#include "tests/folder/document_support.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace tarn::test {

void FolderDocTest::SetUp() {
    directory = makeScratchDirectory("folderdoc");
    dialogs.setFailureHandler([](const std::string& failure) { ADD_FAILURE() << failure; });
    previous = setDialogService(&dialogs);
}

void FolderDocTest::TearDown() {
    // A test may leave a save step hook behind; clearing it here keeps it from firing in the next
    // test.
    setSaveStepHook({});
    setDialogService(previous);
    EXPECT_TRUE(dialogs.satisfied()) << dialogs.report();
}

std::string FolderDocTest::writeFolder(const std::string& name,
                                       const FolderFileDescription& description) {
    std::string path = pathOf(name);
    writeFile(path, buildFolderFile(description));
    return path;
}

FolderFileDescription
FolderDocTest::folderWith(const std::vector<std::pair<std::string, std::string>>& topics) {
    FolderFileDescription description;
    description.setHeaderWord(headerAt::userOrder, 1);
    RecordWords words = defaultRecordWords();
    for (std::size_t i = 0; i < topics.size(); ++i) {
        // Word 8 carries the topic's place in the list, so the first topic gets 0, the second 1,
        // and so on.
        words[8] = std::uint16_t(i);
        description.addTopic(topics[i].first, topics[i].second, words);
    }
    return description;
}

std::unique_ptr<TFolderDocument> FolderDocTest::open(const std::string& path) {
    auto folder = std::make_unique<TFolderDocument>(path);
    EXPECT_TRUE(folder->openFolderDocument()) << path;
    return folder;
}

std::vector<std::pair<std::string, std::string>>
FolderDocTest::contentsOf(const std::string& path) {
    TFolderDocument folder(path);
    // An unopenable file yields one marker pair, so a comparison fails with a readable value.
    if (!folder.openFolderDocument(FileAccess::readOnly))
        return {{"<unreadable>", ""}};
    return contentsOf(folder);
}

std::vector<std::pair<std::string, std::string>>
FolderDocTest::contentsOf(TFolderDocument& folder) {
    return documentContents(folder);
}

void FolderDocTest::expectError(const std::string& text) {
    ScriptedAnswer answer;
    answer.resource = "ERRORMSG";
    answer.endCode = 1;
    answer.bodyContains = text;
    dialogs.expect(answer);
}

void FolderDocTest::expectQuestion(const std::string& text, int answer) {
    ScriptedAnswer scripted;
    scripted.resource = "YESNOMSG";
    scripted.endCode = answer;
    scripted.bodyContains = text;
    dialogs.expect(scripted);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool pathExists(const std::string& path) {
    // lstat does not follow links, so a dangling link still counts as existing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace tarn::test
