/*
 * Keeps one folder in memory together with its locked file, its working directory and its entry in
 * the list of open folders, and carries out opening, saving, closing and topic changes. The window
 * is reached through optional hooks and an observer, so each hook is tested before it is called.
 * New topic texts go into working files, or are held in memory, until a save writes the folder.
 * Changes to topics mark the folder modified and, where working files are concerned, refresh the
 * recovery record that ties those files to topic names. Closing has two steps: canCloseFolder asks
 * and saves, closeFolderDocument then releases what is held.
 */
#include "folder/folder_document.h"

#include "core/ansi_text.h"
#include "core/binary_io.h"
#include "core/busy_state.h"
#include "core/file_dialog_directory.h"
#include "core/messages.h"
#include "core/paths.h"
#include "folder/folder_registries.h"
#include "folder/recovery_record.h"
#include "folder/recovery_record_keeper.h"
#include "folder/vanished_working_files.h"
#include "platform/dialog_service.h"
#include "platform/file_dialog_request.h"
#include "platform/scripted_dialog_service.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tarn {

// Renamed topics mark the folder modified; count changes go to the window.
class TFolderDocument::DictionaryListener : public TTopicDictionaryListener {
public:
    // The listener keeps a reference to the document that owns it, so it must not be used after
    // the document is gone.
    explicit DictionaryListener(TFolderDocument& folder) : folder(folder) {}
    void topicCountChanged() override {
        if (folder.hooks_.topicCountChanged)
            folder.hooks_.topicCountChanged();
    }
    void folderModified() override { folder.setModified(); }

private:
    TFolderDocument& folder;
};

TFolderDocument::TFolderDocument() : listener_(std::make_unique<DictionaryListener>(*this)) {
    data_.fileName = untitledName;
    data_.header = TFolderHeader::forNewFolder(newFolderDefaults().data());
    data_.topics.setListener(listener_.get());
    data_.topics.setUserOrder(data_.header.userOrder != 0);
}

// Only the name is set here, over the state of a new folder; the file is neither opened nor locked
// before openFolderDocument.
TFolderDocument::TFolderDocument(std::string fileName) : TFolderDocument() {
    data_.fileName = std::move(fileName);
    untitled_ = false;
}

TFolderDocument::~TFolderDocument() {
    closeFolderDocument();
}

// The hook is called only when the state really changes, so repeated calls during a series of
// edits cost nothing.
void TFolderDocument::setModified(bool on) {
    if (data_.modified == on)
        return;
    data_.modified = on;
    if (hooks_.modifiedChanged)
        hooks_.modifiedChanged();
}

// Dialogs are silenced for the whole call, so a directory that cannot be made shows up only as a
// null result. An existing directory is checked, a missing one created. The keeper's address is
// compared with the one last written to, which tells whether this keeper has had its record yet.
std::shared_ptr<TRecoveryRecordKeeper> TFolderDocument::journalKeeper() {
    SilentDialogService quiet;
    ScopedDialogService scoped(&quiet);
    if (workingDirectory_.exists() ? !workingDirectory_.ensureExists()
                                   : !workingDirectory_.create())
        return nullptr;
    // A directory handed to the folder (or just made) names the folder once the record
    // has been written for it.
    if (recordedKeeper_ != workingDirectory_.keeper().get())
        updateRecoveryRecord();
    return workingDirectory_.keeper();
}

// Reads the first word of the held file without moving its file position. A result of 0 means that
// no file is open or that it is shorter than two bytes.
std::uint16_t TFolderDocument::fileVersion() const {
    std::uint8_t word[2];
    if (!file_.isOpen() || ::pread(file_.fd(), word, 2, 0) != 2)
        return 0;
    return getWord(word);
}

bool TFolderDocument::openFolderDocument(FileAccess access) {
    if (opened_)
        return !untitled_;
    // Set before the work starts, so a second call does not open the file again.
    opened_ = true;
    if (untitled_)
        return true;
    // An open folder is kept off the recently used list; canCloseFolder puts it back.
    if (hooks_.removeRecentFile)
        hooks_.removeRecentFile(data_.fileName);
    bool ok = openNamedFile(file_, data_.fileName, access) == FileOpenResult::ok;
    if (!ok) {
        errorBox(loadText(27), loadText(375), data_.fileName.c_str());
    } else {
        ok = readFolderFile(data_, file_, observer_);
        if (!ok)
            file_.close(); // the reader has shown its message
    }
    if (!ok) {
        // After a failed open the document counts as untitled, which keeps the unreadable file off
        // the recently used list at closing and makes later calls return false. forceClose_ lets
        // canCloseFolder pass even while the program is busy, and must be set before the window is
        // told to close.
        untitled_ = true;
        forceClose_ = true;
        if (hooks_.closeWindow)
            hooks_.closeWindow();
        return false;
    }
    // The result is remembered because only a name that was really entered may be removed later.
    registered_ = openFolders().add(data_.fileName, registryValue_);
    return true;
}

// Another program may replace the file between the lookup of its name and the lock, which leaves
// the lock on a file that no longer bears the name. Device and inode of the held file are
// therefore compared with those the name has now; if they differ, the file is closed and opened
// again, three times at most.
FileOpenResult TFolderDocument::openNamedFile(LockedFile& file, const std::string& name,
                                              FileAccess access) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        FileOpenResult result = file.open(name, access);
        if (result != FileOpenResult::ok)
            return result;
        struct stat held {
        }, named{};
        if (::fstat(file.fd(), &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return FileOpenResult::ok;
        file.close();
    }
    // The name keeps changing hands: someone else is saving it.
    return FileOpenResult::sharingViolation;
}

bool TFolderDocument::saveFolder(const std::string& name, bool onlyIfModified) {
    data_.converted = false;
    if (onlyIfModified && !data_.modified) {
        // An unmodified folder is not rewritten, but changed window or editor state still goes
        // into its desktop file.
        if (desktopChanged_ && hooks_.writeFolderDesktop)
            hooks_.writeFolderDesktop(*this);
        return true;
    }
    beginWaitCursor();
    // Vanished working files are restored first because the writer needs the topic texts; if that
    // fails, nothing is written.
    bool ok = restoreVanishedWorkingFiles(*this) && writeFolderUnder(name);
    endWaitCursor();
    if (!ok)
        return false;
    // The desktop file is deleted only after a successful save, since until then it may hold the
    // only copy of the editor state.
    if (hooks_.deleteFolderDesktop)
        hooks_.deleteFolderDesktop(name);
    desktopChanged_ = false;
    setModified(false);
    // Restarts at 0 when it passes 32,000.
    data_.saveCounter = data_.saveCounter + 1 > 32000 ? 0 : std::uint16_t(data_.saveCounter + 1);
    return true;
}

bool TFolderDocument::saveFolderAs() {
    // Open editors hand in their texts before a name is asked for, so the new file will contain
    // them. A refusal ends the command.
    if (hooks_.handInEditorTexts && !hooks_.handInEditorTexts())
        return false;
    const DialogRequest request =
        filedialog::request(filedialog::saveResource, loadText(48), untitled_ ? "" : data_.fileName,
                            "TarnFolder Files (*.TRN)\n*.TRN", "trn",
                            filedialog::hideReadOnly | filedialog::pathMustExist |
                                filedialog::noReadOnlyReturn | filedialog::enableHook);
    const std::optional<std::string> typed =
        chosenFileName(runFileDialog(request, untitled_ ? std::string() : data_.fileName));
    if (!typed)
        return false;
    std::string chosen = qualifyPath(*typed);
    if (chosen.empty())
        return false;
    return saveFolderAsName(chosen);
}

bool TFolderDocument::saveFolderAsName(const std::string& chosen, ExistingFile existing) {
    // The dialog's default extension, for a name given without one.
    PathParts parts;
    // The name "notes" becomes "notes.trn", while "notes.txt" stays as it is.
    std::string name =
        splitPath(chosen, parts) && parts.extension.empty() ? withExtension(chosen, "trn") : chosen;
    // The folder's own file, however it is spelled, is saved under its own name.
    if (!untitled_ && sameFile(name, data_.fileName))
        return saveFolder(data_.fileName, true);
    // A name held by a different open folder is refused before anything is asked or changed. The
    // folder's own registry value does not count as a conflict.
    void* holder = openFolders().findFile(name);
    if (holder && holder != registryValue_) {
        errorBox(loadText(204), name.c_str());
        return false;
    }
    if (fileExists(name)) {
        if (existing == ExistingFile::refuse) {
            errorBox(loadText(27), loadText(375), name.c_str());
            return false;
        }
        if (askYesNoCancel(loadText(48), loadText(49), name.c_str()) != answerYes)
            return false;
    }

    // The copy is taken before the titles and flags are cleared. It restores the header when
    // saving fails, and supplies the old title for the recently used list when it succeeds.
    TFolderHeader saved = data_.header;
    data_.header.printTitle.assign("");
    data_.header.folderTitle.assign("");
    data_.header.miscFlags &= std::uint8_t(~TFolderHeader::miscSaveAsCleared);
    updateWindowRect();

    bool wasUntitled = untitled_;
    std::string oldName = data_.fileName;
    // name is not the folder's current file: on success the folder already holds the
    // new file (locked) with the topics pointing into it, and the old file is closed.
    if (!saveFolder(name, false)) {
        // The topics were never pointed away from the current file, so only the header
        // has to come back.
        data_.header = saved;
        return false;
    }
    // Replaces the value saveFolder has just counted up, so the new file starts its own count.
    data_.saveCounter = 1;
    if (!wasUntitled) {
        // The registry entry is removed by name, so this uses the saved old name, and the new one
        // is entered once fileName has changed.
        if (registered_)
            openFolders().remove(oldName);
        registered_ = false;
        // The old file keeps its title, which the new one has just lost.
        if (hooks_.addRecentFile)
            hooks_.addRecentFile(oldName, ansiToUtf8(saved.folderTitle.str()));
    }
    data_.fileName = name;
    untitled_ = false;
    // The record stores the folder's name, so it can be refreshed only after fileName and
    // untitled_ have their new values.
    updateRecoveryRecord();
    registered_ = openFolders().add(data_.fileName, registryValue_);
    if (hooks_.captionChanged)
        hooks_.captionChanged();
    if (hooks_.removeRecentFile)
        hooks_.removeRecentFile(data_.fileName);
    if (hooks_.desktopListExists && hooks_.desktopListExists() && hooks_.recordInDesktopList)
        hooks_.recordInDesktopList(*this);
    return true;
}

// Returns true when the folder may close. The editors close first, because what they hand in can
// make the folder modified; then comes the question about saving, and last the lists are updated.
// Once the temporary restoreDesktop value is set, each way out must run leaveDesktopSavingMode, or
// that value would stay in the header.
bool TFolderDocument::canCloseFolder() {
    if (!forceClose_ && (programBusy() || !opened_))
        return false;
    bool desktopList = hooks_.desktopListExists && hooks_.desktopListExists();
    // A desktop list needs the editor state even when the folder itself does not ask for it, so
    // the setting is switched on just for this closing.
    bool temporaryRestore = desktopList && data_.header.restoreDesktop == 0;
    if (temporaryRestore)
        data_.header.restoreDesktop = TFolderHeader::restoreDesktopTemporarily;
    auto leaveDesktopSavingMode = [&] {
        desktopSavingMode_ = false;
        if (temporaryRestore)
            data_.header.restoreDesktop = 0;
    };
    // Nonzero either by the folder's own setting or by the temporary value above. Marking the
    // desktop as changed makes the state get written below even if nothing else happened.
    if (data_.header.restoreDesktop != 0) {
        data_.header.activeTopic.assign("");
        desktopSavingMode_ = true;
        desktopChanged_ = true;
    }
    if (hooks_.closeTopicEditors && !hooks_.closeTopicEditors()) {
        leaveDesktopSavingMode();
        return false;
    }
    if (desktopSavingMode_ && hooks_.storeListState)
        hooks_.storeListState();
    updateWindowRect();

    std::string shownName = displayPath(data_.fileName);
    if (untitled_) {
        if (data_.modified) {
            int answer = askYesNoCancel(applicationName, loadText(46), shownName.c_str());
            if (answer == answerCancel) {
                leaveDesktopSavingMode();
                return false;
            }
            if (answer == answerYes) {
                saveFolderAs();
                // The modified mark tells the outcome: it is still set if the dialog was cancelled
                // or saving failed, and then the folder stays open.
                if (data_.modified) {
                    leaveDesktopSavingMode();
                    return false;
                }
            }
        }
    } else {
        // The answer No also stands for an unmodified folder, so both cases reach the branch that
        // writes only the desktop file.
        int answer = answerNo;
        if (data_.modified) {
            answer = askYesNoCancel(applicationName, loadText(47), shownName.c_str());
            if (answer == answerCancel) {
                leaveDesktopSavingMode();
                return false;
            }
        }
        if (answer == answerYes) {
            if (!saveFolder(data_.fileName, false)) {
                leaveDesktopSavingMode();
                return false;
            }
        } else if ((desktopSavingMode_ || desktopChanged_) && !data_.converted &&
                   hooks_.writeFolderDesktop) {
            hooks_.writeFolderDesktop(*this);
        }
    }
    leaveDesktopSavingMode();
    if (!untitled_ && hooks_.addRecentFile)
        hooks_.addRecentFile(data_.fileName, recentFileLabel());
    // This runs after the temporary setting has been taken back, so the list records the folder
    // with its own header value.
    if (desktopList && hooks_.recordInDesktopList)
        hooks_.recordInDesktopList(*this);
    return true;
}

// Closes the editors in desktop saving mode without asking about the folder itself. If an editor
// refuses, the topics' desktop state is reset, so the editors that did close leave no partial
// state behind.
bool TFolderDocument::closeTopicEditorsWithDesktop() {
    data_.header.activeTopic.assign("");
    desktopSavingMode_ = true;
    const bool closed = !hooks_.closeTopicEditors || hooks_.closeTopicEditors();
    if (closed && hooks_.storeListState)
        hooks_.storeListState();
    desktopSavingMode_ = false;
    if (!closed)
        data_.topics.resetDesktopState();
    return closed;
}

void TFolderDocument::closeFolderDocument() {
    // The working files are removed while their directory still exists; the directory itself goes
    // last.
    removeWorkingFiles(*this);
    if (registered_)
        openFolders().remove(data_.fileName);
    registered_ = false;
    file_.close();
    workingDirectory_.remove();
}

void TFolderDocument::updateWindowRect() {
    if (observer_)
        observer_->updateWindowRect(data_);
}

std::string TFolderDocument::recentFileLabel() const {
    return ansiToUtf8(data_.header.folderTitle.str());
}

std::unique_ptr<TTopicTextReader> TFolderDocument::openTextReader(std::string_view topicName) {
    const TFileSpec* info = data_.topics.infoOf(topicName);
    if (!info)
        return nullptr;
    // The reader is given the file already held, so a topic still stored in the folder file is
    // read from the locked copy.
    return TTopicTextReader::open(*info, file_, data_.fileName);
}

std::unique_ptr<TTopicTextReader> TFolderDocument::openTextReaderAt(int index) {
    const TFileSpec* info = data_.topics.infoAt(index);
    if (!info)
        return nullptr;
    return TTopicTextReader::open(*info, file_, data_.fileName);
}

// Adds a topic, failing if the name is taken or its text cannot be stored. The working file is
// written before the entry is made, so a failed write leaves the dictionary untouched; if the
// entry fails instead, the new file is deleted. When texts are held, no file is made and the entry
// keeps the text in memory.
bool TFolderDocument::addTopicWithText(std::string_view name, std::string_view text, int index) {
    if (data_.topics.findKey(name))
        return false;
    std::string store;
    if (!holdNewTexts_ && (store = writeNewWorkingFile(*this, text)).empty())
        return false;
    PvAssociation* entry = data_.topics.addTopicEntry(name, store);
    if (!entry) {
        if (!store.empty())
            ::unlink(store.c_str());
        return false;
    }
    if (holdNewTexts_)
        entry->value.holdText(std::string(text));
    TTopicRecord* record = data_.topics.recordOf(name);
    record->wordWrap = data_.header.newTopicWordWrap;
    record->autoIndent = data_.header.newTopicAutoIndent;
    // In user order a negative index means the end of the list. In sorted order the index is
    // ignored and the name decides the place.
    if (data_.topics.userOrder())
        data_.topics.insertIntoList(name, index < 0 ? data_.topics.listCount() : index);
    else
        data_.topics.insertIntoList(name,
                                    data_.topics.sortedListPosition(*data_.topics.findKey(name)));
    setModified();
    updateRecoveryRecord();
    // The dictionary told of the new count before the topic was in the list: the window
    // shows it now that it is.
    if (hooks_.topicCountChanged)
        hooks_.topicCountChanged();
    return true;
}

bool TFolderDocument::replaceTopicText(std::string_view name, std::string_view text) {
    TFileSpec* info = data_.topics.infoOf(name);
    if (!info)
        return false;
    const std::string old = info->textStoreName();
    // The text cannot be exchanged while an editor is registered for its working file.
    if (!old.empty() && openTopicEditors().find(old))
        return false;
    std::string store = writeNewWorkingFile(*this, text);
    if (store.empty())
        return false;
    // The topic is pointed at the new file before the old one is deleted, so a failed write above
    // leaves the old text in use.
    info->setTextStoreName(store);
    if (!old.empty() && old[0] != '~')
        ::unlink(old.c_str());
    setModified();
    updateRecoveryRecord();
    return true;
}

bool TFolderDocument::deleteTopic(std::string_view name) {
    const std::string* store = data_.topics.textStoreName(name);
    if (!store)
        return false;
    // A copy is needed because removing the topic can destroy the string the pointer refers to.
    std::string storeName = *store;
    if (!data_.topics.removeTopic(name))
        return false;
    setModified();
    if (!storeName.empty() && storeName[0] != '~') {
        ::unlink(storeName.c_str());
        updateRecoveryRecord();
    }
    return true;
}

bool TFolderDocument::renameTopic(std::string_view oldName, std::string_view newName) {
    VTopic* key = data_.topics.findKey(oldName);
    if (!key)
        return false;
    VTopic* other = data_.topics.findKey(newName);
    // Finding the topic itself under the new name is allowed, as happens when only letter case
    // changes and the lookup ignores case.
    if (other && other != key)
        return false;
    if (!data_.topics.renameTopic(oldName, newName))
        return false;
    setModified();
    // A sorted list must be put in order again after a rename. The topic is taken out before its
    // new position is computed, so it is not compared with its own old place; a user-ordered list
    // keeps it where it was.
    if (!data_.topics.userOrder()) {
        int at = data_.topics.listIndexOf(newName);
        if (at >= 0) {
            data_.topics.removeFromList(at);
            key = data_.topics.findKey(newName);
            data_.topics.insertIntoList(newName, data_.topics.sortedListPosition(*key));
        }
    }
    if (workingDirectory_.exists())
        workingDirectory_.keeper()->renameTopic(std::string(oldName), std::string(newName));
    if (!data_.topics.infoOf(newName)->textInFolderFile())
        updateRecoveryRecord();
    return true;
}

// Writes which working file belongs to which topic. During a batch the call only leaves a note, so
// adding ten topics in one batch leads to a single write at its end.
void TFolderDocument::updateRecoveryRecord() {
    if (recordBatches_ > 0) {
        recordPending_ = true;
        return;
    }
    recordPending_ = false;
    if (!workingDirectory_.exists())
        return;
    // The closing slash keeps a sibling directory from matching: "/tmp/w/" is no prefix of
    // "/tmp/w2/a". It also makes the stored names relative, so "/tmp/w/a" is recorded as "a".
    const std::string prefix = workingDirectory_.path() + "/";
    std::vector<RecoveryRecordEntry> entries;
    for (const VTopic* key : data_.topics.list()) {
        const TFileSpec* info = key->info;
        if (info && !info->textInFolderFile() && info->textStoreName().starts_with(prefix))
            entries.push_back(
                {info->textStoreName().substr(prefix.size()), std::string(key->name())});
    }
    TRecoveryRecordKeeper& keeper = *workingDirectory_.keeper();
    keeper.setFolder(untitled_ ? std::string() : data_.fileName);
    keeper.setTexts(std::move(entries));
    // Remembered so that journalKeeper can tell when the directory has got a different keeper that
    // still needs its record.
    recordedKeeper_ = &keeper;
}

TFolderDocument::RecordBatch::~RecordBatch() {
    // Batches can be nested; only the end of the outermost one writes, and only if an update was
    // asked for meanwhile.
    if (--folder_.recordBatches_ == 0 && folder_.recordPending_)
        folder_.updateRecoveryRecord();
}

} // namespace tarn
