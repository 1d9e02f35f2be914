/*
 * Walks the topic dictionary and repairs each topic whose working file stat no longer finds. The
 * text-store name decides where a text is read from, so a fallback repair only changes that name:
 * cleared, it leads back to the range in the folder file; otherwise it names a new, empty working
 * file.
 */
#include "folder/vanished_working_files.h"

#include "core/messages.h"
#include "folder/folder_document.h"
#include "folder/folder_registries.h"
#include "folder/topic_dictionary.h"
#include "platform/scripted_dialog_service.h"

#include <sys/stat.h>

namespace tarn {
namespace {

constexpr const char* fromFolderFile =
    "The kept text of topic \"%s\" was lost outside TarnFolders: its working file was "
    "deleted. The topic is saved with its text from the folder file.";
constexpr const char* savedEmpty =
    "The kept text of topic \"%s\" was lost outside TarnFolders: its working file was "
    "deleted, and the folder file has no text of it. The topic is saved empty.";

bool fileThere(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Whether the topic's range in the open folder file still holds its text.
bool folderFileHasText(TFolderDocument& folder, const TFileSpec& info) {
    // Clearing the name on a copy makes readTopicText try the folder file's range while the topic
    // itself stays unchanged. Failure is an ordinary answer here, so its message is kept from the
    // user.
    TFileSpec inFile = info;
    inFile.setTextStoreName({});
    SilentDialogService quiet;
    ScopedDialogService scoped(&quiet);
    std::string text;
    return readTopicText(inFile, folder.folderFile(), folder.fileName(), text);
}

} // namespace

bool restoreVanishedWorkingFiles(TFolderDocument& folder) {
    TTopicDictionary& topics = folder.topics();
    bool changed = false;
    for (const VTopic* key : topics.list()) {
        TFileSpec* info = key->info;
        // Texts in the folder file or held in memory have no working file to lose.
        if (!info || info->textInFolderFile() || info->heldText() ||
            fileThere(info->textStoreName()))
            continue;
        const std::string store = info->textStoreName();
        // Comes before the hand-in, since the editor cannot write its file again while the
        // directory is missing.
        folder.workingDirectory().ensureExists();
        // An open editor still has the text: it writes it again.
        if (void* editor = openTopicEditors().find(store)) {
            // A reported success is not enough: the file must be back under its old name, or the
            // fallbacks below apply.
            auto& handIn = folder.hooks().handInEditorText;
            if (handIn && handIn(editor, false) && fileThere(store))
                continue;
        }
        const std::string shown = topicNameForMessage(key->name());
        if (folderFileHasText(folder, *info)) {
            info->setTextStoreName({});
            errorBox(fromFolderFile, shown.c_str());
        } else {
            const std::string made = writeNewWorkingFile(folder, {});
            if (made.empty())
                return false;
            info->setTextStoreName(made);
            errorBox(savedEmpty, shown.c_str());
        }
        changed = true;
    }
    if (changed)
        folder.updateRecoveryRecord();
    return true;
}

} // namespace tarn
