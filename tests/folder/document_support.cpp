#include "tests/folder/document_support.h"

#include "folder/topic_text_store.h"
#include "platform/dialog_service.h"
#include "tests/folder/folder_builder.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace tarn::test {

std::vector<std::pair<std::string, std::string>> documentContents(TFolderDocument& folder) {
    std::vector<std::pair<std::string, std::string>> result;
    for (int i = 0; i < folder.topics().listCount(); ++i) {
        std::string text;
        if (!readTopicText(*folder.topics().infoAt(i), folder.folderFile(), folder.fileName(),
                           text))
            text = "<unreadable>";
        result.emplace_back(folder.topics().keyAt(i)->name(), text);
    }
    return result;
}

bool editAsAnEditorSaves(TFolderDocument& folder, std::string_view topic, std::string_view text) {
    if (!makeWorkingFile(folder, topic))
        return false;
    // The store name is looked up only after makeWorkingFile has succeeded, so the text goes to
    // the topic's working file.
    writeFile(folder.topics().infoOf(topic)->textStoreName(), text);
    return true;
}

bool waitUntilUnlocked(const std::string& path) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        LockedFile file;
        FileOpenResult result = file.open(path, FileAccess::readWrite);
        // Only a sharing violation is worth another try; any other failure ends the wait at once
        // with false.
        if (result != FileOpenResult::sharingViolation)
            return result == FileOpenResult::ok;
        ::usleep(10000);
    }
    return false;
}

std::string killedWhileEditing(const std::string& folderPath,
                               const std::function<bool(TFolderDocument&)>& work,
                               const std::string& temporaryBase) {
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (!temporaryBase.empty())
            ::setenv("TMPDIR", temporaryBase.c_str(), 1);
        setDialogService(nullptr);
        // Never closed: the process is killed with the document open.
        auto* folder = folderPath.empty() ? new TFolderDocument : new TFolderDocument(folderPath);
        std::string answer;
        if (folder->openFolderDocument() && work(*folder))
            answer = folder->workingDirectory().path();
        // The newline is sent even when opening or the work failed, so the parent gets an empty
        // answer instead of waiting.
        answer += '\n';
        (void)!::write(ends[1], answer.data(), answer.size());
        for (;;)
            ::pause();
    }
    ::close(ends[1]);
    std::string answer;
    char c;
    // The child stays alive after writing, so the pipe reaches no end of file; the newline has to
    // stop the loop.
    while (child > 0 && ::read(ends[0], &c, 1) == 1 && c != '\n')
        answer += c;
    ::close(ends[0]);
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    if (!folderPath.empty() && !waitUntilUnlocked(folderPath))
        return {};
    return answer;
}

} // namespace tarn::test
