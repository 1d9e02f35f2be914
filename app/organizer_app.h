#pragma once

#include "app/start_geometry.h"

#include <QApplication>
#include <string>

namespace tarn {

class InstanceServer;
class OrderlyQuit;
class TerminationSignals;
class TOrganizerFrame;

// The module name the application is created with; internal error reports name it.
inline constexpr const char* applicationModuleName = "MDIApp";

// The application: works out the program's names, refuses a second instance (handing
// its command line to the running one), holds the shared scratch buffers, creates the
// frame with its starting rectangle and show state, and runs the one event loop until
// the frame's orderly close has completed.
class TOrganizerApp : public QApplication {
    Q_OBJECT
public:
    // argc and argv as given to main; Qt's own options are taken out of them, and what
    // remains, joined by blanks, is the command line. showCommand: how the frame is to
    // be shown (showCommandShow for an ordinary start).
    TOrganizerApp(int& argc, char** argv, int showCommand = showCommandShow);
    ~TOrganizerApp() override;

    // InitMainWindow, then the event loop; the application's final status.
    int run();

    // The start-up sequence; false when the program is to end at once (status() says
    // with what).
    bool InitMainWindow();
    // Runs the event loop until the frame has closed; its status.
    int MessageLoop();
    // Reports an internal error of the window layer by code (9999 is ignored).
    void Error(int code);

    TOrganizerFrame* frame() const { return mainFrame; }
    const std::string& commandLine() const { return commandLine_; }
    int status() const { return status_; }

private:
    bool forwardToRunningInstance();

    std::string commandLine_;
    int showCommand;
    int status_ = 0;
    bool buffersAllocated = false;
    InstanceServer* instanceServer;
    TerminationSignals* terminationSignals;
    OrderlyQuit* orderlyQuit = nullptr;
    TOrganizerFrame* mainFrame = nullptr;
};

} // namespace tarn
