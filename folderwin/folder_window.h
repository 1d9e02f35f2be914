#pragma once

#include "folder/folder_document.h"
#include "folderwin/logic/block_move.h"
#include "folderwin/logic/transfer_options.h"
#include "folderwin/topic_list_owner.h"
#include "mdi/pvmdi_child.h"

#include <QFont>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QMenu;
class QLabel;
class QToolButton;

namespace tarn {

class TFolderWindow;
class TTopicEditWindow;
class TTopicListBox;

// Command numbers of the folder window.
namespace foldercmd {
inline constexpr int save = 103;
inline constexpr int saveAs = 104;
inline constexpr int addTopic = 107;
inline constexpr int openSelected = 108;
inline constexpr int deleteSelected = 109;
inline constexpr int renameTopic = 110;
inline constexpr int printSelected = 111;
inline constexpr int printAll = 112;
inline constexpr int close = 115;
inline constexpr int printList = 116;
inline constexpr int saveSelectedToText = 117;
inline constexpr int nextTopic = 118;
inline constexpr int previousTopic = 119;
inline constexpr int goBackOnJumpChain = 120;
inline constexpr int showInViewer = 122;
inline constexpr int forceWordWrap = 130;
inline constexpr int selectAll = 132;
inline constexpr int copyNames = 135;
inline constexpr int sortedList = 136;
inline constexpr int moveUp = 137;
inline constexpr int moveDown = 138;
inline constexpr int moveToTop = 139;
inline constexpr int moveToBottom = 140;
inline constexpr int wordCount = 142;
inline constexpr int enlargeFont = 144;
inline constexpr int reduceFont = 145;
inline constexpr int horizontalScrolling = 146;
inline constexpr int copyJump = 147;
inline constexpr int copyReference = 148;
inline constexpr int listStatus = 149;
inline constexpr int selectBeginningWith = 150;
inline constexpr int selectContaining = 151;
inline constexpr int exportSelected = 172;
inline constexpr int importTopics = 173;
inline constexpr int importWholeFiles = 175;
inline constexpr int folderOptions = 191;
inline constexpr int resetSizes = 192;
inline constexpr int distributable = 195;
inline constexpr int keepOnTop = 198;
inline constexpr int topicPopup = 250;
inline constexpr int jumpsToTopic = 260;
inline constexpr int copyContents = 24321;
inline constexpr int pasteNewTopic = 24322;
inline constexpr int find = 24326;
inline constexpr int replace = 24327;
inline constexpr int findNext = 24328;
} // namespace foldercmd

// Ids of the move buttons.
inline constexpr int moveUpButtonId = 300;
inline constexpr int moveDownButtonId = 301;
inline constexpr int moveToTopButtonId = 302;
inline constexpr int moveToBottomButtonId = 303;
inline constexpr int explainMovingButtonId = 304;

// The folder window (kind 0, class "TarnShelf", menu OrgdirMenu): one folder document in
// an MDI child, its topic list inside a frame with the count label above it and the five
// move buttons beside it, and the topic commands of the folder menu. It owns the
// document; the topic editors of its topics belong to it.
class TFolderWindow : public PVMDIChild, public TTopicListOwner, public TFolderFileObserver {
    Q_OBJECT
public:
    // fileName: the folder file, or empty for a new untitled folder. workingDirectory: the
    // folder's working directory made by the frame; the window takes it over.
    TFolderWindow(QWidget* parent, const std::string& fileName,
                  const std::string& workingDirectory);
    ~TFolderWindow() override;

    static QString windowClassName() { return QStringLiteral("TarnShelf"); }

    TFolderDocument& document() { return *document_; }
    const TFolderDocument& document() const { return *document_; }
    std::string documentPath() const override {
        return document_->untitled() ? std::string() : document_->fileName();
    }
    TTopicListBox& topicList() { return *list_; }
    // Opening and the finishing steps are done.
    bool loaded() const { return loaded_; }
    // Loaded and the program not busy: commands may change the folder.
    bool allowsChanges() const;
    bool desktopRestoring() const { return desktopRestoring_; }
    // The font and tab size of the folder's topic editors.
    const QFont& editorFont() const { return editorFont_; }
    int tabSize() const;
    // The folder keeps topic windows' places (open at last position or the desktop).
    bool remembersTopicWindows() const;

    // A topic to go to once the folder has opened (a jump from the command line, a DDE
    // request or another window), or at once when it is open already.
    void setPendingTopic(const std::string& topic, int value);
    // Goes to the topic (UTF-8): its editor is opened (or brought forward) and takes
    // caretPositionToApply when that is set; with value selectTopicOnly the topic is only
    // selected in the list. No such topic: text 90 ("Jump error: ...") and false.
    static constexpr int selectTopicOnly = 1;
    bool openTopic(const std::string& topic, int value);
    // Opens the editor of the topic at the list index or brings its editor forward; the
    // editor, or null when none could be opened.
    TTopicEditWindow* openTopicEditor(int index, bool ignoreCaret = false);
    // The open editor of a topic, or null.
    TTopicEditWindow* editorOf(const VTopic& topic) const;

    // A list command for an editor's topic (see the topic editor's commands).
    void topicCommand(const VTopic* key, int command);
    // The topic's list item is drawn again (its picture changes).
    void redrawTopic(const VTopic* key);
    // The last topic window rectangle, for "Open topics on top of previous topics".
    void setLatestTopicRect(const QRect& rect);

    // The caption: the folder title when set, else the file name (without its directory
    // when the option for folder titles asks so).
    QString caption() const;
    void updateCaption();
    void refreshCountLabel();

    // The folder's commands, also callable directly.
    void addTopicCommand(bool pasteIntoEditor = false);
    // fromList: the list's double click or Enter started it (link topics are followed).
    void openSelectedTopics(bool fromList = false);
    // ask: false for the second half of a move by drag and drop.
    void deleteSelectedTopics(bool ask = true);
    void renameTopicCommand();
    // Jumps to This Topic: the statements of this and the other open folders that lead
    // to the selected topic; the one chosen opens with its statement selected.
    void jumpsToTopicCommand();
    // Adds a topic whose text is in the working file store to the folder and its list,
    // its record set up by setUpRecord; its list index, or -1 with the store deleted
    // (message 5 shown when the list could not take it).
    int addStoredTopic(const std::string& name, const std::string& store,
                       const std::function<void(TTopicRecord&)>& setUpRecord);
    // Before a rename: asks whether the jumps to oldName change with it and changes them
    // (open editors as one undoable edit each), and names the jumps of other open
    // folders that stay. False when the rename is not to go on (Cancel, or nothing could
    // be written).
    bool carryRenameToJumps(const std::string& oldName, const std::string& newName);
    void moveSelectedTopics(MoveKind kind);
    void toggleSortedList();
    // 135, 147, 148 for the selected topics, or for the one topic given.
    void copyTopicTexts(int command, const VTopic* only = nullptr);
    void wordCountCommand();
    void showListStatus();
    void forceWordWrapCommand();
    void resetToDefaultSizes();
    void changeListFontSize(int delta);
    void toggleHorizontalScrolling();
    void showTopicPopup();
    void showInViewer(const VTopic* topic = nullptr);
    bool saveCommand();

    // Import and export (folder_window_transfer.cpp): 173, 175, 172 (withOptions) and
    // 117, and the imports they run once their dialogs are answered.
    void importTopicsCommand();
    void importTopicsFrom(const std::string& path, const TImportOptions& options);
    void importWholeFilesCommand();
    bool importWholeFilesFrom(const std::vector<std::string>& paths);
    void exportCommand(bool withOptions);

    // Drag and drop and the clipboard (folder_window_drop.cpp, folder_window_clipboard.cpp):
    // topics dropped from a topic list (WM_USER+50), files dropped from a file manager,
    // Copy Topic Contents (24321) and the popup menus.
    // ctrl: Ctrl was held at the drop (the topic-drop message asks the keyboard).
    void dropTopics(bool shift, bool ctrl, const void* sourceList);
    void dropFiles(const QStringList& paths, bool ctrl);
    void copyContentsCommand();
    bool saveAsCommand();
    // Desktop Options for This TarnFolder: the folder options dialog; a changed header
    // marks the folder changed, becomes the defaults for new folders and goes to the
    // caption and the open topic editors (font, tab size, placement).
    void folderOptionsCommand();
    void rearrangeTopicEditors();
    // Print All Topics, Print Selected Topics, Print List of Topics (folder_window_print.cpp).
    void printCommand(int command);

    // The desktop (folder_window_desktop.cpp). The window state report for the
    // program-wide desktop.
    bool reportDesktopState(TDskFile& record) override;
    // The window is minimized, with its icon there, once it has opened (its desktop
    // record asked for it).
    void setMinimizeWhenOpened(QPoint icon);
    // Activates the editor of the folder's active topic when it is open, else brings the
    // folder window to the front.
    void activateDesktopWindow();
    // Prepare Distributable TRN (195): saves the folder so that its file carries the
    // desktop of its open topic editors when the user wants that (text 220).
    void prepareDistributable();

    // The folder-wide search (folder_window_search.cpp): Find, Replace, Find Next and
    // Select Topics Containing Text; WM_USER+55 and WM_USER+59.
    void searchCommand(int command);
    void continueSearch();
    void clearSearchHandedOver();
    // An editor of this folder holds the folder's search.
    bool searchHandedOver() const;
    // One of the search commands is under way (the window does not close meanwhile).
    bool searchRunning() const;

    // The MDI child's answers.
    bool handlesCommand(int id) const override;
    CommandState commandState(int id) const override;
    void runCommand(int id) override;
    bool canClose() override;
    qintptr sendMessage(int message, quintptr wParam, qintptr lParam) override;
    void activated() override;

    // A new window's size: room for a dozen topics.
    QSize sizeHint() const override;

    // Live folder windows.
    static int windowCount();
    // Every folder window, in the order they were made.
    static const std::vector<TFolderWindow*>& allWindows();
    // The live folder window whose topic list this is, or null.
    static TFolderWindow* ownerOfList(const void* list);

    // TTopicListOwner
    QWidget* folderWindow() override { return this; }
    bool topicOpen(const VTopic& topic) override;
    bool topicSized(const VTopic& topic) override;
    TopicDropTarget dropTargetFor(QWidget* widget) override;
    void refreshTopicCount() override;
    void listDoubleClicked() override;
    void rightButtonPressed(QPoint pos) override;
    void topicsReordered() override;
    void selectionChanged() override;
    void filesDropped(const QStringList& paths) override;
    void showHelp(int context) override;

    // TFolderFileObserver
    void processPendingEvents() override;
    void headerRead(TFolderData& folder) override;
    void showReadProgress(TFolderData& folder, int lastIndex) override;
    void updateWindowRect(TFolderData& folder) override;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void connectDocumentHooks();
    void openDocument();
    void finishOpening();
    // The editor font of the header; failureText when the stored one cannot be made.
    void createEditorFont(int failureText);
    void restoreDesktop();
    void connectDesktopHooks();
    void layOutControls();
    void updateMoveButtons();
    void storeRectangle();
    void activateSelf();
    // A double click or Enter on a link topic follows it (unreadable: its text could not
    // be read, the command stops).
    enum class LinkFollowed { no, yes, unreadable };
    LinkFollowed followLinkTopicAt(int index);
    // Selects only the topic given by an editor; its list index, -1 when not listed.
    int selectOnly(const VTopic* key);
    // Open, Delete and Rename of the selected topics and the three copies, of only that
    // topic when given; any other id does nothing.
    void selectedTopicsCommand(int id, const VTopic* only = nullptr);
    bool closeTopicEditors();
    bool handInEditorTexts();
    void storeListState();
    // While an import or a drop adds topics with the list's updates off: after the
    // count-th new topic the count label follows every 5 topics and the list shows
    // itself every 100.
    void showAddProgress(int count);
    // Import helpers.
    class ListImportTarget;
    bool askJoinLines(const char* title);
    void finishImport();
    // Drop helpers: one topic copied from another folder into this one; a link topic.
    enum class CopyOutcome { copied, skipped, cancelled, failed };
    CopyOutcome copyDroppedTopic(TFolderWindow& source, const VTopic& topic, bool move,
                                 bool onlyOne);
    enum class LinkOutcome { made, skipped, cancelled, failed };
    // topic: the topic of a folder file, empty for a link to the file itself.
    LinkOutcome makeLinkTopic(const std::string& file, const std::string& topic);
    void showPopupMenu(QPoint globalPos, bool overList);

    std::unique_ptr<TFolderDocument> document_;
    TTopicListBox* list_ = nullptr;
    QGroupBox* frameBox_ = nullptr;
    QLabel* countLabel_ = nullptr;
    std::array<QToolButton*, 5> buttons_{};
    QFont editorFont_;
    std::string pendingTopic_;
    int pendingValue_ = 0;
    // caretPositionToApply when the pending topic was given (it is reset before the
    // folder has opened).
    std::int16_t pendingCaret_ = -1;
    QRect lastRect_;
    QRect pendingNormalRect_;
    int pollsSinceRead_ = 0;
    bool loaded_ = false;
    bool openingPosted_ = false;
    bool desktopRestoring_ = false;
    bool minimizeWhenOpened_ = false;
    QPoint minimizedIcon_;
    bool acceptingFiles_ = true;
    // TOPICPOPUP and FOLDERPOPUP, made on first use.
    QMenu* topicPopup_ = nullptr;
    QMenu* folderPopup_ = nullptr;

    // The window's side of the search, made on first use.
    class SearchHost;
    struct SearchHostDeleter {
        void operator()(SearchHost* host) const;
    };
    SearchHost& search();
    std::unique_ptr<SearchHost, SearchHostDeleter> search_;
};

// WM_USER+59 to every MDI child beside child (and to child): a new search starts, so no
// editor holds an earlier folder search any more. Sent, so that the marks are cleared
// before the new search can hand itself to an editor.
void announceNewSearch(TMdiChild& child);

} // namespace tarn
