#pragma once

#include "app/instance_server.h"
#include "app/organizer_frame_base.h"
#include "app/recent_files.h"
#include "app/start_geometry.h"
#include "jumps/jump_chain.h"

#include <QFont>
#include <QPointer>
#include <memory>
#include <string>

namespace tarn {

class TFrameBars;
class TFrameDesktop;
class THelpViewer;
class TFolderWindow;
class TStatusBar;
class TToolBar;
class TTextViewWindow;
struct GeneralOptions;
struct TDskFile;
class TTarnMenu;

// The frame's caption, and the name under which the running instance is found.
inline constexpr const char* applicationTitle = "TarnFolders";

// Commands the frame carries out.
namespace framecmd {
inline constexpr int newFolder = 101;
inline constexpr int openFolder = 102;
inline constexpr int saveAll = 106;
inline constexpr int openTextFile = 113;
inline constexpr int newTextFile = 114;
inline constexpr int goBackOnJumpChain = 120;
inline constexpr int longDateFormat = 141;
inline constexpr int generalOptions = 190;
inline constexpr int toolbar = 193;
inline constexpr int statusBar = 194;
inline constexpr int printingOptions = 196;
inline constexpr int spellingOptions = 197;
inline constexpr int keepOnTop = 198;
inline constexpr int closeAllTopics = 210;
inline constexpr int minimizeAllTopics = 211;
inline constexpr int tileHorizontal = 212;
inline constexpr int previousWindow = 213;
inline constexpr int nextWindow = 214;
inline constexpr int helpContents = 230;
inline constexpr int howToUseHelp = 231;
inline constexpr int about = 233;
inline constexpr int searchHelp = 234;
inline constexpr int introduction = 235;
inline constexpr int quickStart = 236;
inline constexpr int latestFeatures = 237;
inline constexpr int supportInformation = 240;
inline constexpr int tutorial = 241;
inline constexpr int arrangeIcons = 24335;
inline constexpr int tile = 24336;
inline constexpr int cascade = 24337;
inline constexpr int closeAllWindows = 24338;
inline constexpr int exit = 24340;
} // namespace framecmd
inline constexpr int exitCommand = framecmd::exit;

// Help contexts the frame opens.
namespace helpcontext {
inline constexpr int introduction = 258;
inline constexpr int supportInformation = 418;
inline constexpr int quickStart = 421;
inline constexpr int latestFeatures = 5237;
} // namespace helpcontext

// The program's main window: the MDI frame with the frame menu's commands, the opening
// of documents from menus, the command line, the recent files and DDE, help, and the
// orderly close that asks every window and writes the program state file.
class TOrganizerFrame : public TOrganizerFrameBase {
    Q_OBJECT
public:
    explicit TOrganizerFrame(QWidget* parent = nullptr,
                             const QString& title = QString::fromLatin1(applicationTitle));
    ~TOrganizerFrame() override;

    // The command line given to the program (its arguments joined by blanks).
    void setCommandLine(const std::string& text) { commandLine_ = text; }
    const std::string& commandLine() const { return commandLine_; }

    // Reads the program state file; its frame values land in savedFrameState().
    bool loadProgramState();
    // The program-wide desktop: the state file, the records of the windows to restore
    // and of those that closed with the program.
    TFrameDesktop& desktop() { return *desktop_; }
    const SavedFrameState& savedFrameState() const { return savedFrame; }

    // The DDE service: brings the folder files' registration up to date (the store and
    // the desktop entry), then answers the instance socket's execute commands.
    void startDdeServer(InstanceServer* server);
    // Only the second step.
    void attachInstanceServer(InstanceServer* server);
    bool ddeServerActive() const { return ddeActive; }
    CommandReply executeDdeCommand(const std::string& text);

    // Restores the frame when minimized, shows, raises and activates it.
    void bringForward();

    // The frame's own commands (ignored while busy); false when the id is none of them.
    bool handleCommand(int id);

    // Opening documents. openDocument: a folder file (".trn") in a folder window, another
    // file in a text window, or through the desktop's shell when shellOpenOthers is set
    // (a URL always); topic and value go to the folder window; true when a window now
    // shows the document. openJumpTarget: "file" or "file::topic", a relative file taken
    // from base's directory.
    bool openDocument(const std::string& path, const std::string& topic, int value,
                      bool shellOpenOthers);
    bool openJumpTarget(const std::string& target, const std::string& base);
    // A jump's file target: as openJumpTarget, but a relative file without a base file
    // (a never-saved folder) does nothing.
    bool followJumpTarget(const std::string& target, const std::string& base);
    bool windowLimitAllows();

    // The program's TarnMenu, the pop-up menu of the editors.
    TTarnMenu& tarnMenu() { return *tarnMenu_; }

    // The program's jump chain, and Go Back on Jump Chain (command 120).
    TJumpChain& jumpChain() { return jumps; }
    void goBack();
    // The frame's Open and New commands.
    void openFolderCommand();
    void newFolderCommand();
    void openTextFileCommand();
    void newTextFileCommand();
    void saveAllCommand();

    void addRecentFile(const std::string& path, const std::string& label) override;
    void removeRecentFile(const std::string& path) override;
    const TRecentFiles& recentFiles() const { return recent; }
    TRecentFiles& recentFiles() { return recent; }
    // Item 10000 + n of the File popup.
    void openRecentFile(int id, const QString& itemText);

    // Help: a context in the viewer (the secondary viewer for the "demo" window), the
    // contents, the search. With TestHelpFromShell the page opens in the desktop's browser.
    void showHelpContext(int context, bool secondaryWindow = false);
    void showHelpPage(const QString& page);
    THelpViewer* helpViewer(bool secondaryWindow = false);

    // CloseChildren: folders in the order of the open-folders registry, then the topic
    // windows and folder windows left, then the text windows.
    bool closeChildren() override;
    // The orderly close: false while busy or when a child window refuses to close.
    virtual bool canClose();

    // Counts of open windows by kind.
    int folderWindowCount() const;
    int textWindowCount() const;
    int topicWindowCount() const;

    bool firstPaintDone() const { return firstPaint; }
    bool firstRunOfVersion() const { return firstRunOfVersion_; }
    bool startupComplete() const { return startupComplete_; }
    bool orderlyCloseCompleted() const { return closeCompleted; }
    // The program's status once the frame has closed: 1 when its start-up failed.
    int exitStatus() const { return status; }
    // The run's temporary root, empty until chosen or when it could not be made.
    const std::string& tempRoot() const { return tempRoot_; }
    // The toolbar and the status bar.
    TToolBar* toolBar() const;
    TStatusBar* frameStatusBar() const;
    // Recomputes the toolbar's buttons (after every activation, jump, Go Back, layout
    // and command).
    void RefreshButtons();
    // Toolbar (193) and Statusbar (194): the bar's hidden flag toggled and the frame laid
    // out again.
    void toggleBar(int id);
    // General Desktop Options (190): the dialog on a copy of the options, then the
    // changes applied to the open windows.
    void generalOptionsCommand();
    void dispatchCommand(int id) override;

    // The two editor fonts made in the start-up.
    const QFont& textEditorFont() const { return textFont; }
    const QFont& topicEditorFont() const { return topicFont; }

signals:
    // The orderly close has completed; the program ends with status.
    void closed(int status);

protected:
    bool frameCommand(int id) override;
    CommandState frameCommandState(int id) const override;
    void rebuildRecentFilesMenu(QMenu* filePopup) override;
    void menuItemHelpRequested(QAction* item) override;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The dispatcher of private messages; false when the message is not handled.
    virtual bool privateMessage(int message, quintptr wParam, qintptr lParam);

private:
    void installFrameServices();
    // The print engine's dialogs and printer, and the editors' Print (frame_printing.cpp).
    void installPrinting();
    // Makes the TarnMenu and hands the editors' right clicks and its commands to it.
    void installTarnMenu();
    void startDeferredStartup();
    void continueStartup();
    bool setUpPartOne();
    void setUpPartTwo();
    void createEditorFonts();
    // The text file editors' font of the options, Courier New 10 when none is stored (see
    // makeEditorFont for failureText and sameFaceFirst).
    QFont makeTextFileFont(const GeneralOptions& options, int failureText, bool sameFaceFirst);
    void chooseTempRoot();
    void processCommandLine();
    void openIntroduction();
    // Offers the unsaved texts a program that ended left in the temporary root.
    void offerRecovery();
    bool ensureTempRoot();
    std::string makeWorkingDirectory();
    TFolderWindow* createFolderWindow(const std::string& path, const std::string& topic, int value,
                                      const TDskFile* record = nullptr);
    // A new text window for the file (empty: untitled) with its initial selection and
    // pending search; null when it could not be made or loaded.
    TTextViewWindow* openTextWindow(const std::string& path, int selection = -1,
                                    const std::string& searchText = {},
                                    const TDskFile* record = nullptr);
    std::string chooseFile(const char* resource, const std::string& title, const std::string& name,
                           const std::string& filters, const std::string& extension, unsigned flags,
                           const std::string& requiredExtension = {});
    // The window already showing the file (compared by sameFile), or null.
    TFolderWindow* folderWindowFor(const std::string& path) const;
    TTextViewWindow* textWindowFor(const std::string& path) const;
    bool openShellDocument(const std::string& path);
    void applyKeepOnTop();
    void minimizeAllTopics();
    void supportInformation();
    void aboutBox();

    // Go Back's view of the frame's document operations.
    class JumpOpener : public TJumpOpener {
    public:
        explicit JumpOpener(TOrganizerFrame& frame) : frame_(frame) {}
        bool openDocument(const std::string& path, const std::string& topic, std::uint16_t value,
                          bool shellOpenOthers) override;
        bool openJumpTarget(const std::string& target, const std::string& baseFile) override;
        void setCaretPositionToApply(std::int16_t caret) override;

    private:
        TOrganizerFrame& frame_;
    };

    std::unique_ptr<TFrameDesktop> desktop_;
    InstanceServer* instanceServer = nullptr;
    std::unique_ptr<TTarnMenu> tarnMenu_;
    TJumpChain jumps;
    JumpOpener jumpOpener{*this};
    std::string commandLine_;
    SavedFrameState savedFrame;
    std::string tempRoot_;
    // The directory the program started in (useWorkTempDir's place for the temporary
    // root), and the root that could not be made last, for text 3.
    std::string startDirectory_;
    std::string failedTempRoot_;
    TRecentFiles recent;
    QFont textFont;
    QFont topicFont;
    TFrameBars* bars = nullptr;
    QPointer<THelpViewer> helpWindow;
    QPointer<THelpViewer> demoWindow;
    bool firstPaint = false;
    bool firstRunOfVersion_ = false;
    bool startupComplete_ = false;
    bool closeCompleted = false;
    bool ddeActive = false;
    int status = 0;
};

} // namespace tarn
