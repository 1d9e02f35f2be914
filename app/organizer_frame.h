#pragma once

#include "app/instance_server.h"
#include "app/start_geometry.h"

#include <QMainWindow>
#include <string>

class QMdiArea;

namespace tarn {

// The frame's caption, and the name under which the running instance is found.
inline constexpr const char* applicationTitle = "TarnFolders";
// Commands the frame carries out.
inline constexpr int exitCommand = 24340;

// The program's main window: an MDI frame whose client holds the folder, topic and text
// windows. Its start-up continues after its first paint (settings bookkeeping, the
// temporary root); its orderly close asks every child and then lets the program end.
class TOrganizerFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit TOrganizerFrame(QWidget* parent = nullptr,
                             const QString& title = QString::fromLatin1(applicationTitle));
    ~TOrganizerFrame() override;

    QMdiArea* mdiClient() const { return client; }

    // The command line given to the program (its arguments joined by blanks).
    void setCommandLine(const std::string& text) { commandLine_ = text; }
    const std::string& commandLine() const { return commandLine_; }

    // Reads the program state file; its frame values land in savedFrameState(). Until
    // the state file reader exists nothing is read and the defaults stay.
    bool loadProgramState();
    const SavedFrameState& savedFrameState() const { return savedFrame; }

    // Answers the execute commands of the instance socket (this frame's DDE service).
    void attachInstanceServer(InstanceServer* server);
    bool ddeServerActive() const { return ddeActive; }
    // NoDdeAction: acknowledged; while busy: busy; RestoreMin: bring the frame forward,
    // acknowledged; anything else: not processed.
    CommandReply executeDdeCommand(const std::string& text);

    // Restores the frame when minimized, shows, raises and activates it.
    void bringForward();

    // Runs a menu or accelerator command; false when the frame does not know it.
    // Commands are ignored while the program is busy.
    bool handleCommand(int id);

    // The orderly close: false while busy or when a child window refuses to close.
    virtual bool canClose();

    bool firstPaintDone() const { return firstPaint; }
    bool firstRunOfVersion() const { return firstRunOfVersion_; }
    bool startupComplete() const { return startupComplete_; }
    bool orderlyCloseCompleted() const { return closeCompleted; }
    // The program's status once the frame has closed: 1 when its start-up failed.
    int exitStatus() const { return status; }
    // The run's temporary root, empty until chosen or when it could not be made.
    const std::string& tempRoot() const { return tempRoot_; }

signals:
    // The orderly close has completed; the program ends with status.
    void closed(int status);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The dispatcher of private messages; false when the message is not handled.
    virtual bool privateMessage(int message, quintptr wParam, qintptr lParam);

private:
    void buildMenu();
    void startDeferredStartup();
    void continueStartup();
    bool setUpPartOne();
    void chooseTempRoot();

    QMdiArea* client;
    InstanceServer* instanceServer = nullptr;
    std::string commandLine_;
    SavedFrameState savedFrame;
    std::string tempRoot_;
    bool firstPaint = false;
    bool firstRunOfVersion_ = false;
    bool startupComplete_ = false;
    bool closeCompleted = false;
    bool ddeActive = false;
    int status = 0;
};

} // namespace tarn
