#pragma once

#include "editors/edit_window.h"
#include "editors/logic/text_file.h"
#include "folder/recovery_record.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace tarn {

class TFileEditWindow;
class TRecoveryRecordKeeper;

// Command numbers of the file-backed editor window.
namespace filecmd {
inline constexpr int save = 24333;
inline constexpr int saveAs = 24334;
inline constexpr int print = 112;
inline constexpr int insertDateTime = 133;
inline constexpr int insertDate = 134;
inline constexpr int wordCountAll = 142;
inline constexpr int checkSpelling = 180;
inline constexpr int searchHelp = 234;
inline constexpr int tarnMenuPopup = 250;
} // namespace filecmd

// Calls into parts of the program that are built elsewhere (the frame's recently used
// list and desktop, TarnMenu, the print engine, the help viewer). The frame sets them at
// start-up; an unset hook does nothing and reports success.
struct FileEditHooks {
    std::function<void(const QString& fileName)> addRecentFile;
    std::function<void(const QString& fileName)> removeRecentFile;
    // Records the window's state in the desktop list under its current file name.
    std::function<void(TFileEditWindow* window)> recordDesktopState;
    // True when the command number belongs to the current TarnMenu and it was run.
    std::function<bool(TFileEditWindow* window, int command)> tarnMenuCommand;
    // Opens the TarnMenu popup at a screen point.
    std::function<void(TFileEditWindow* window, QPoint screenPoint)> openTarnMenuPopup;
    // Prints the text under the title; false when printing failed.
    std::function<bool(TFileEditWindow* window, const QString& title)> printText;
    // Opens the help file's index and its search dialog.
    std::function<bool()> searchHelp;
    // Whether windows install their own accelerators (Ctrl+F, F3, F7, F4, F5, F6, Ctrl+P,
    // Alt+M). A frame whose accelerator tables carry these keys turns this off before
    // creating editors.
    bool ownAccelerators = true;
};

FileEditHooks& fileEditHooks();

// An editor window whose text belongs to a named file (the base of the topic editor and
// the text file editor): file name and caption, loading, Save with the BAK backup, Save
// As, the save-changes query, and the commands every editor window has. Steps for text
// file editors are taken for windows of class "TarnView".
class TFileEditWindow : public TEditWindow {
    Q_OBJECT
public:
    // Files of this many bytes or more are refused; both editors pass it.
    static constexpr std::uint32_t standardMaxFileSize = 32767;
    // Status of a window whose set-up failed; its creator discards it without a message.
    static constexpr int discardedStatus = 9999;

    TFileEditWindow(QWidget* parent, const QString& fileName,
                    std::uint32_t maxFileSize = standardMaxFileSize);
    // Deletes the journal: a window that closes has kept or given up its text.
    ~TFileEditWindow() override;

    // "TRFILEWIND" here; the text file editor answers "TarnView", the topic editor
    // "TarnTopic".
    virtual QString windowClassName() const;
    bool isTextFileEditor() const;
    bool isTopicEditor() const;

    // Loads the file (call once, after the window is placed in the frame). False when
    // the file cannot be loaded: the message has been shown, the file name is empty and
    // status() is discardedStatus, and the creator deletes the window without a word.
    virtual bool setupWindow();
    int status() const { return status_; }

    // Full path, empty for an untitled window. Setting it drops the display name and
    // sets the caption again.
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& fileName);
    // The long form of the file name shown to the user (the file name when there is none).
    QString displayName() const;
    bool isNewFile() const { return isNewFile_; }
    std::uint32_t maxFileSize() const { return maxFileSize_; }
    // Encoding and line ends the file is written with (those found when it was loaded).
    const TextFileFormat& textFormat() const { return format_; }
    void setTextFormat(const TextFileFormat& format) { format_ = format; }

    bool handleCommand(int id) override;
    // False for commands whose menu items stay grayed in these windows (Check Spelling).
    bool commandEnabled(int id) const;

    // Save and Save As; true when the text was written (or needed no writing).
    bool save();
    bool saveAs();
    // Writes the text with a line break at the end of every displayed line; shows text 10
    // on failure. Used by the topic editor's Save to Text File (answer Yes to text 221).
    bool writeWithDisplayedLineBreaks();

    // Virtual operations, in this order: the save-changes query (true when closing may go
    // on), reading the text from the file, writing the text to the file.
    virtual bool canClose();
    virtual bool readText();
    virtual bool writeText();

    void insertDateCommand();
    void insertDateTimeCommand();
    void wordCountCommand();
    void printCommand();
    // What Print hands to the print engine besides the text and the font: whether lines
    // wrap at words, and the tab size in characters.
    bool wrapsAtWords() const { return isWordWrapped(); }
    virtual int tabSize() const { return 8; }
    bool searchHelpCommand();
    // Alt+M: the TarnMenu popup half the width across and an eighth of the height down.
    void tarnMenuPopupCommand();

    // Whether a right click without Shift opens the TarnMenu popup: on unless the flag
    // NoSwitchEditRightClick is "Y" (read once); the frame may set it after reading it.
    static bool rightClickShowsTarnMenu();
    static void setRightClickShowsTarnMenu(bool on);

    bool rightButtonPressed(QMouseEvent* event) override;

    // Journals of unsaved texts: while the text has changes that are not kept, its whole
    // text goes to a journal in a working directory, at the latest journalDelay ms after
    // a change and at most once in that time; the journal thread writes it, so typing
    // never waits. Keeping the text (Save, Save As, F2) or giving it up (closing with No,
    // Discard Changes, Undo back to the kept text) deletes the journal.
    static constexpr int journalDelay = 1000;
    // On by default; a benchmark measures the editor without it.
    static void setJournaling(bool on);
    // The journal's name in its directory; empty while there is none.
    const std::string& journalName() const { return journalName_; }
    // Queues the journal now when the text has unsaved changes (the timer's work).
    void writeJournal();
    // A recovered unsaved text (widget form) becomes the window's text, with its
    // selection (CR LF positions); it counts as changed and is journaled at once.
    void restoreUnsavedText(const QString& text, int selectionStart, int selectionEnd);

signals:
    void captionChanged(const QString& caption);

protected:
    // Where the journal goes: the keeper of its directory (null: no journal) and what the
    // text belongs to. Here the text file editors' directory and the file (or an untitled
    // text); the topic editor names its folder's directory and its topic.
    struct JournalTarget {
        std::shared_ptr<TRecoveryRecordKeeper> keeper;
        JournalSubject subject;
    };
    virtual JournalTarget journalTarget();
    // Deletes the journal (the text was kept or given up).
    void removeJournal();

    // Sets the window title from the file name (text file editors and this base); the
    // topic editor sets its own.
    virtual void updateCaption();
    void closeEvent(QCloseEvent* event) override;

    // Writes text (widget form, "\n" breaks) to the file in the window's format; text 10
    // with the display name when that fails, text 285 when the missing file cannot be
    // created.
    bool writeTextToFile(const QString& text);
    // Before the text is written in a format that cannot hold some of its characters:
    // asks whether to store the file as UTF-8 instead. False when the user declines
    // (nothing may be written then).
    bool confirmTextFitsFormat();
    // Renames an existing file to its BAK backup (text 284 for a read-only backup, which
    // is only a warning); remembers the backup for the new file's permissions.
    void backUpExistingFile(const QString& path);
    void activateInFrame();

private:
    // Save As to a chosen full path whose directory exists.
    bool saveAsName(const std::string& chosen);
    bool saveAsTopicTextFile(const QString& newName, const QString& oldName,
                             const TextFileFormat& oldFormat);
    void installAccelerators();
    void textChangedForJournal();
    void modificationChanged(bool modified);

    QString fileName_;
    mutable QString displayName_;
    std::uint32_t maxFileSize_;
    bool isNewFile_ = true;
    int status_ = 0;
    TextFileFormat format_ = newTextFileFormat;
    // The backup made by the save in progress; its permissions go to the new file.
    QString backupPath_;
    QTimer* journalTimer_;
    std::shared_ptr<TRecoveryRecordKeeper> journalKeeper_;
    std::string journalName_;
    JournalSubject journalSubject_;
};

} // namespace tarn
