#pragma once

#include "folder/folder_file.h"
#include "folder/topic_text_store.h"
#include "folder/working_directory.h"
#include "platform/locked_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// A folder document: its file (held open with an exclusive lock while the folder is
// open), header, topics, working directory and state flags, with the open, save, Save
// As and close sequences. It works without any window; the folder window owns one and
// fills the hooks for what only a window, an editor or the frame can do.
namespace tarn {

class TFolderDocument;
class TRecoveryRecordKeeper;

// What the document asks of the window, the topic editors, the desktop and the recent
// files. An empty hook does nothing and reports success (a later part fills it).
struct TFolderDocumentHooks {
    // Every open topic editor of the folder writes its text to its working file.
    std::function<bool()> handInEditorTexts;
    // The topic editor registered for a topic (openTopicEditors) hands in its text and
    // closes when close is set.
    std::function<bool(void* editor, bool close)> handInEditorText;
    // Every open topic editor of the folder is asked whether it may close and closed;
    // false when one refuses.
    std::function<bool()> closeTopicEditors;
    // In desktop-saving mode: state flag 16 for each selected topic, 8 for the topic at
    // the top of the list.
    std::function<void()> storeListState;
    // The topic count changed (the window shows it unless it is loading).
    std::function<void()> topicCountChanged;
    // The folder's desktop file ("tdk").
    std::function<bool(TFolderDocument&)> writeFolderDesktop;
    std::function<void(const std::string& folderName)> deleteFolderDesktop;
    // The frame's recent-files list.
    std::function<void(const std::string& name, const std::string& label)> addRecentFile;
    std::function<void(const std::string& name)> removeRecentFile;
    // The program-wide desktop list: whether it exists, and recording this folder in it.
    std::function<bool()> desktopListExists;
    std::function<void(TFolderDocument&)> recordInDesktopList;
    // The caption shows the file name or the folder title again.
    std::function<void()> captionChanged;
    // The window closes itself (after a failed open); forceClose is set.
    std::function<void()> closeWindow;
    // The folder's modified flag changed.
    std::function<void()> modifiedChanged;
};

// The steps of writing a folder file under its name, in their order.
enum class SaveStep {
    createTemporary, // "$TR" created and locked
    writeTemporary,  // every topic written into it
    syncTemporary,   // flushed to the disk
    makeBackup,      // the old file linked (or copied) to "$TB"
    replaceBackup,   // "$TB" renamed over the old "tbk"
    replaceFile,     // "$TR" renamed over the name
    syncDirectory,   // the rename flushed
};
// Test seam: called before each step of every save; false makes that step fail as if
// the system had refused it. An empty hook lets every step run.
void setSaveStepHook(std::function<bool(SaveStep)> hook);

class TFolderDocument {
public:
    static constexpr const char* untitledName = "Untitled";

    // An untitled folder with the header of a new folder.
    TFolderDocument();
    // A folder for the file (full name); openFolderDocument opens and reads it.
    explicit TFolderDocument(std::string fileName);
    // closeFolderDocument.
    ~TFolderDocument();
    TFolderDocument(const TFolderDocument&) = delete;
    TFolderDocument& operator=(const TFolderDocument&) = delete;

    TFolderData& data() { return data_; }
    TTopicDictionary& topics() { return data_.topics; }
    TFolderHeader& header() { return data_.header; }
    const std::string& fileName() const { return data_.fileName; }
    std::uint16_t saveCounter() const { return data_.saveCounter; }
    // The version word of the open folder file; 0 without one.
    std::uint16_t fileVersion() const;

    bool untitled() const { return untitled_; }
    bool modified() const { return data_.modified; }
    void setModified(bool on = true);
    // Texts of new topics (added or imported) are held in memory until the next save
    // writes them into the folder file, instead of each going to a working file: for a
    // command that saves at once, with no editor and no crash recovery to serve.
    void holdNewTexts(bool on = true) { holdNewTexts_ = on; }
    bool holdsNewTexts() const { return holdNewTexts_; }
    bool desktopChanged() const { return desktopChanged_; }
    void setDesktopChanged(bool on = true) { desktopChanged_ = on; }
    // Read from version 9046 or 9048 and the conversion accepted; cleared by saving.
    bool converted() const { return data_.converted; }
    bool forceClose() const { return forceClose_; }
    void setForceClose(bool on = true) { forceClose_ = on; }
    // openFolderDocument has run to its end (successfully or not).
    bool opened() const { return opened_; }
    // While the folder closes with its desktop: editors store their windows' state.
    bool desktopSavingMode() const { return desktopSavingMode_; }

    LockedFile& folderFile() { return file_; }
    const LockedFile& folderFile() const { return file_; }
    TWorkingDirectory& workingDirectory() { return workingDirectory_; }
    TFolderDocumentHooks& hooks() { return hooks_; }
    // The window told about reading and writing (not owned); null: none.
    void setObserver(TFolderFileObserver* observer) { observer_ = observer; }
    // What the open-folders registry holds for this folder (the folder window); the
    // document itself until set.
    void setRegistryValue(void* window) { registryValue_ = window; }
    void* registryValue() const { return registryValue_; }

    // Runs once: an untitled folder only becomes ready; otherwise the file is opened
    // with an exclusive lock (a read-only open takes a shared one; message 27 with
    // "TarnFolder" when it cannot be had) and read. On failure the folder is untitled,
    // forceClose is set, the window is asked to close, and the result is false.
    bool openFolderDocument(FileAccess access = FileAccess::readWrite);

    // The save sequence under name. With onlyIfModified and no changes only the desktop
    // file is written (when it changed). On success the folder holds the new file.
    bool saveFolder(const std::string& name, bool onlyIfModified);
    // Save As: editors hand in their texts, the "SAVEFILE" dialog (title text 48) asks
    // for the name, then saveFolderAsName.
    bool saveFolderAs();
    // What Save As does when a file already has the chosen name.
    enum class ExistingFile {
        askToReplace, // text 49 asks before overwriting
        refuse,       // text 27: the name was taken by someone else (creating a folder)
    };
    // Save As to a chosen full name ("trn" added when it has no extension): a plain save
    // for the folder's own file; text 204 when another folder window has it; an existing
    // file as existing says. A file that appears under the name while the folder is
    // written is never replaced (text 27). On success the folder takes the name and the
    // save counter is 1.
    bool saveFolderAsName(const std::string& chosen,
                          ExistingFile existing = ExistingFile::askToReplace);
    // The close questions (texts 46 and 47) and the last saves; true when the folder
    // may close.
    bool canCloseFolder();
    // Closes the folder's topic editors as a closing folder with its desktop does: the
    // active topic is cleared, each editor stores its window's state in its topic's
    // record, and the list's selection and top topic go to the records too. False when
    // an editor refuses; the topics' desktop state is reset then.
    bool closeTopicEditorsWithDesktop();
    // Deletes the working files, leaves the open-folders registry, closes the file and
    // removes the working directory. The document is empty afterwards.
    void closeFolderDocument();

    // Brings the header's windowRect up to the window's place (the observer's part).
    void updateWindowRect();

    // A reader over a topic's text; null (after the message) on failure or when the
    // topic does not exist.
    std::unique_ptr<TTopicTextReader> openTextReader(std::string_view topicName);
    std::unique_ptr<TTopicTextReader> openTextReaderAt(int index);

    // Adds a topic whose text is written to a new working file at once, at list index
    // (-1: at the end in user order, at its place in sorted order). False when the name
    // is taken or the working file cannot be made (message 3 or 28 shown then). With
    // holdsNewTexts the text is held instead.
    bool addTopicWithText(std::string_view name, std::string_view text, int index = -1);
    // Gives the topic text in a new working file; only once it is written does the topic
    // take it, and its old working file is deleted. False (after message 3 or 28) when
    // the file cannot be made, when the topic does not exist or an open editor holds its
    // text (the editor must take the change); the topic keeps its text then.
    bool replaceTopicText(std::string_view name, std::string_view text);
    // Removes the topic and deletes its working file; false when it does not exist.
    bool deleteTopic(std::string_view name);
    // Renames the topic; in sorted order it moves to its new place. False when newName
    // is another topic's name or oldName is not a topic.
    bool renameTopic(std::string_view oldName, std::string_view newName);

    // Writes the recovery record of the working directory again (folder/recovery_record.h):
    // the folder's file name and, for each topic whose text is in a working file, that
    // file and the topic's name. The document's own operations (a working file handed
    // out, a topic added, renamed or deleted, Save As) call it; whoever else gives a topic
    // a working file (a topic editor's first save) calls it afterwards. One small write,
    // none while a RecordBatch is alive or when the folder has no working directory; a
    // record that cannot be written is left as it was (it only serves a later recovery).
    void updateRecoveryRecord();
    // The keeper of the working directory's record, for the topic editors' journals: the
    // directory is made (or made again) first, with its record. Null when it cannot be
    // made (no message: a journal is only a safeguard).
    std::shared_ptr<TRecoveryRecordKeeper> journalKeeper();
    // Holds back the record's writes for its life and writes it once at the end, when a
    // write was asked for meanwhile: for operations that give many topics working files
    // at once (an import).
    class RecordBatch {
    public:
        explicit RecordBatch(TFolderDocument& folder) : folder_(folder) {
            ++folder_.recordBatches_;
        }
        ~RecordBatch();
        RecordBatch(const RecordBatch&) = delete;
        RecordBatch& operator=(const RecordBatch&) = delete;

    private:
        TFolderDocument& folder_;
    };

    // Opens and locks the file that has the name now. The save of another process
    // renames its new file over the name while holding it; an open that raced with that
    // rename may have locked the replaced file (now the backup), so the lock is checked
    // to be on the file under the name, and the open is tried again when it is not.
    static FileOpenResult openNamedFile(LockedFile& file, const std::string& name,
                                        FileAccess access);

private:
    class DictionaryListener;

    // The file-writing steps of saveFolder.
    bool writeFolderUnder(const std::string& name);
    std::string recentFileLabel() const;

    TFolderData data_;
    LockedFile file_;
    TWorkingDirectory workingDirectory_;
    TFolderDocumentHooks hooks_;
    std::unique_ptr<DictionaryListener> listener_;
    TFolderFileObserver* observer_ = nullptr;
    void* registryValue_ = this;
    bool registered_ = false;
    bool untitled_ = true;
    bool desktopChanged_ = false;
    bool forceClose_ = false;
    bool opened_ = false;
    bool desktopSavingMode_ = false;
    bool backupNameExplained_ = false; // the backup's other name has been told once
    bool holdNewTexts_ = false;
    int recordBatches_ = 0;
    bool recordPending_ = false;
    // The keeper the record was last written through (compared, never used).
    const TRecoveryRecordKeeper* recordedKeeper_ = nullptr;
};

} // namespace tarn
