#pragma once

#include "folder/recovery.h"

#include <functional>
#include <string>
#include <vector>

// The dialog that offers, at start, the unsaved topic texts a program which ended without
// closing its folders left behind: one check box per folder with its texts below it, and
// Recover, Discard and Later for the checked folders.
namespace tarn {

inline constexpr const char* recoveryDialogResource = "RECOVERTEXTS";
// End codes (the buttons' ids); closing the dialog is Later.
inline constexpr int recoverButton = 1;
inline constexpr int laterButton = 2;
inline constexpr int discardButton = 3;
// Control ids of offer i: its check box, and the label listing its texts.
inline constexpr int recoveryCheckId(int offer) {
    return 1000 + offer;
}
inline constexpr int recoveryTextsId(int offer) {
    return 2000 + offer;
}
// Request fields without a control: the texts of offer i's check box and list.
inline constexpr int recoveryFolderOption(int offer) {
    return -1000 - offer;
}
inline constexpr int recoveryTextsOption(int offer) {
    return -2000 - offer;
}

void registerRecoveryDialog();

// What the user chose: the action and, by offer, whether it was checked.
struct RecoveryChoice {
    enum class Action { recover, discard, later };
    Action action = Action::later;
    std::vector<bool> checked;
};
// Shows the dialog for the offers (through the dialog service). Discard asks before
// anything is deleted; No shows the dialog again.
RecoveryChoice runRecoveryDialog(const std::vector<RecoveryOffer>& offers);

// What the frame does for a recovery.
struct RecoveryCallbacks {
    // Opens the folder file (empty: a new untitled folder) in a folder window, or finds
    // the window that has it open; the window's opened document, null when it could not
    // be opened (the message has been shown).
    std::function<TFolderDocument*(const std::string& folderPath)> openFolder;
    // The recovered texts are in the document: its window shows its topics again.
    std::function<void(TFolderDocument&)> recovered;
    // An editor's unsaved text goes back into the topic's editor, opened for it.
    std::function<bool(TFolderDocument&, const SurvivingText&, const std::string& topicName,
                       const std::string& utf8Text)>
        restoreTopicEditor;
    // A text file editor's unsaved text goes back into an editor of its file.
    JournalRestorer restoreTextFile;
};

// The start-up's offer: finds the working directories that a program which has ended
// left in tempRoot, removes those with nothing unsaved, and when others remain shows the
// dialog once. Recover puts each checked folder's texts into its folder window as unsaved
// changes (a folder file that is gone: into a new untitled folder) and removes the
// directory once everything it held is back; Discard removes the checked directories;
// Later, and whatever is not checked or could not be recovered, stays for the next start
// (a message names the directory kept). Editors' unsaved texts come back in their
// editors, with their selections, still unsaved.
void offerRecoveryAtStart(const RecoveryCallbacks& callbacks, const std::string& tempRoot);

} // namespace tarn
