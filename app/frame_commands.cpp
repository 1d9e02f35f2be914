// The frame menu's commands, their menu states and F1 help on menu items.
#include "app/organizer_frame.h"

#include "app/help_viewer.h"
#include "app/menu_help.h"
#include "core/busy_state.h"
#include "core/file_dialog_directory.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "editors/text_view_window.h"
#include "folderwin/folder_window.h"
#include "folderwin/topic_edit_window.h"
#include "jumps/jump_target.h"
#include "platform/dialog_service.h"
#include "platform/file_dialog_request.h"
#include "print/qt/print_dialogs.h"
#include "qtservices/desktop_opener.h"
#include "qtservices/private_message.h"
#include "resources/command_table.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>
#include <algorithm>

namespace tarn {
namespace {

constexpr std::uint16_t textOpenFolderTitle = 2;
constexpr std::uint16_t textOpenTextTitle = 86;
constexpr std::uint16_t textSupport = 378;
// The support web page: the setting SupportWebAddress of [INIT], else this address.
constexpr const char* keySupportWebAddress = "SupportWebAddress";
constexpr const char* defaultSupportAddress = "https://tarnfolders.example.org/support";
// A format for infoBox: aboutBox supplies the program version for its one %s.
constexpr const char* aboutText =
    "TarnFolders\nA hypertext note organizer: notes kept as linked topics in folder files.\n\n"
    "Version %s";

// Commands whose windows or options are not part of the program yet: their items stay
// grayed, and run they do nothing.
bool notYetAvailable(int id) {
    switch (id) {
    case framecmd::spellingOptions:
        return true;
    default:
        return false;
    }
}

// The commands handleCommand carries out (besides the recent files).
constexpr int frameCommandIds[] = {
    framecmd::newFolder,
    framecmd::openFolder,
    framecmd::saveAll,
    framecmd::openTextFile,
    framecmd::newTextFile,
    framecmd::goBackOnJumpChain,
    framecmd::longDateFormat,
    framecmd::keepOnTop,
    framecmd::generalOptions,
    framecmd::toolbar,
    framecmd::statusBar,
    framecmd::printingOptions,
    framecmd::closeAllTopics,
    framecmd::minimizeAllTopics,
    framecmd::tileHorizontal,
    framecmd::previousWindow,
    framecmd::nextWindow,
    framecmd::helpContents,
    framecmd::howToUseHelp,
    framecmd::about,
    framecmd::searchHelp,
    framecmd::introduction,
    framecmd::quickStart,
    framecmd::latestFeatures,
    framecmd::supportInformation,
    framecmd::tutorial,
    framecmd::arrangeIcons,
    framecmd::tile,
    framecmd::cascade,
    framecmd::closeAllWindows,
    framecmd::exit,
};

} // namespace

bool TOrganizerFrame::frameCommand(int id) {
    return handleCommand(id);
}

bool TOrganizerFrame::handleCommand(int id) {
    // The recent files have a range of ids instead of cases of their own. The id counts as handled
    // even while the program is busy, though nothing is opened then.
    if (id >= firstRecentFileId && id <= lastRecentFileId) {
        if (!programBusy())
            openRecentFile(id, commandAction(id)->text());
        return true;
    }
    // A busy program runs no command. An id that findCommand finds is still reported as handled,
    // so the caller gets the same answer as for a command carried out.
    if (programBusy())
        return findCommand(id) != nullptr;
    switch (id) {
    case framecmd::newFolder:
        newFolderCommand();
        return true;
    case framecmd::openFolder:
        openFolderCommand();
        return true;
    case framecmd::newTextFile:
        newTextFileCommand();
        return true;
    case framecmd::openTextFile:
        openTextFileCommand();
        return true;
    case framecmd::exit:
        // Sends the frame a close event, which can still be refused; true here means only that the
        // command was recognised.
        close();
        return true;
    case framecmd::saveAll:
        saveAllCommand();
        return true;
    case framecmd::goBackOnJumpChain:
        goBack();
        return true;
    case framecmd::longDateFormat:
        // Stored as a number: 0 becomes 1, and any other value becomes 0.
        generalOptions().useLongDateFormat = generalOptions().useLongDateFormat ? 0 : 1;
        return true;
    case framecmd::keepOnTop:
        // The flag is stored first, because applyKeepOnTop reads it back from the options to set
        // the window.
        generalOptions().setFlag(flagAlwaysOnTop, !generalOptions().hasFlag(flagAlwaysOnTop));
        applyKeepOnTop();
        return true;
    case framecmd::generalOptions:
        generalOptionsCommand();
        return true;
    case framecmd::toolbar:
    case framecmd::statusBar:
        toggleBar(id);
        return true;
    case framecmd::printingOptions:
        runPrintingOptionsDialog();
        return true;
    case framecmd::tile:
        tileChildren(false);
        return true;
    case framecmd::tileHorizontal:
        tileChildren(true);
        return true;
    case framecmd::cascade:
        cascadeChildren();
        return true;
    case framecmd::arrangeIcons:
        arrangeIcons();
        return true;
    case framecmd::closeAllWindows:
        closeChildren();
        return true;
    case framecmd::closeAllTopics:
        closeAllOfKind(topicWindowKind);
        return true;
    case framecmd::minimizeAllTopics:
        minimizeAllTopics();
        return true;
    case framecmd::nextWindow:
        mdiClient()->activateNextSubWindow();
        return true;
    case framecmd::previousWindow:
        mdiClient()->activatePreviousSubWindow();
        return true;
    case framecmd::helpContents:
        showHelpPage(THelpViewer::contentsPage());
        return true;
    case framecmd::tutorial:
        showHelpPage(QStringLiteral("tutorial.html"));
        return true;
    case framecmd::quickStart:
        // The one help command here that asks for the secondary help window; the others use the
        // main one.
        showHelpContext(helpcontext::quickStart, true);
        return true;
    case framecmd::introduction:
        showHelpContext(helpcontext::introduction);
        return true;
    case framecmd::latestFeatures:
        showHelpContext(helpcontext::latestFeatures);
        return true;
    case framecmd::searchHelp:
        helpViewer()->showSearch();
        return true;
    case framecmd::howToUseHelp:
        showHelpPage(QStringLiteral("using_help.html"));
        return true;
    case framecmd::about:
        aboutBox();
        return true;
    case framecmd::supportInformation:
        supportInformation();
        return true;
    default:
        // True for a command that is known but grayed, false for an id the frame does not handle.
        return notYetAvailable(id);
    }
}

// Returns whether the item is enabled, then whether it is checked. The cases with a state of their
// own come first; the rest are enabled when they are recent files or stand in frameCommandIds. A
// command added to handleCommand must also be added to that list or given a case here, or its item
// stays gray although the command would run.
CommandState TOrganizerFrame::frameCommandState(int id) const {
    switch (id) {
    case framecmd::longDateFormat:
        return {true, generalOptions().useLongDateFormat != 0};
    case framecmd::keepOnTop:
        return {true, generalOptions().hasFlag(flagAlwaysOnTop)};
    case framecmd::goBackOnJumpChain:
        // Going back needs at least one jump in the chain; the item carries no check mark.
        return {!jumps.IsChainEmpty(), false};
    case framecmd::toolbar:
        // The option says hidden while the menu says shown, so the check mark is the reverse of
        // the stored value.
        return {true, generalOptions().toolbarHidden == 0};
    case framecmd::statusBar:
        return {true, generalOptions().statusBarHidden == 0};
    default:
        break;
    }
    if (notYetAvailable(id))
        return {false, false};
    // Commands of a child's menu that neither the child nor the frame carries out are
    // grayed.
    const bool frameKnows = (id >= firstRecentFileId && id <= lastRecentFileId) ||
                            std::find(std::begin(frameCommandIds), std::end(frameCommandIds), id) !=
                                std::end(frameCommandIds);
    return {frameKnows, false};
}

void TOrganizerFrame::menuItemHelpRequested(QAction* item) {
    // The menu item carries its command id as its data; data that is not a number gives 0. The
    // item's text and the kind of the current child are passed along to choose the help context.
    const int id = item->data().toInt();
    showHelpContext(menuHelpContext(id, item->text().toStdString(), currentKind()));
}

void TOrganizerFrame::applyKeepOnTop() {
    const bool onTop = generalOptions().hasFlag(flagAlwaysOnTop);
    // Setting the flag hides the window even when the value stays the same, so an unchanged state
    // returns before the window is touched.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Read before the flag changes, since afterwards the window is hidden in either case. A frame
    // not shown yet stays hidden.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing the flags hides the window.
    if (shown)
        show();
}

void TOrganizerFrame::saveAllCommand() {
    // The folder windows are asked first. If sendToKind returns false for them, the command ends
    // and the text windows get no save message.
    if (!sendToKind(folderWindowKind, saveMessage))
        return;
    if (textWindowCount() > 0)
        sendToKind(textWindowKind, saveMessage);
}

// Minimizes the topic windows and then activates one folder window. Without topic windows folder
// stays null and the active window does not change.
void TOrganizerFrame::minimizeAllTopics() {
    TFolderWindow* folder = nullptr;
    for (TMdiChild* child : childrenOfKind(topicWindowKind)) {
        if (QMdiSubWindow* window = child->subWindow())
            window->showMinimized();
        // The cast is unchecked: it relies on each child of topicWindowKind being a
        // TTopicEditWindow. Each turn overwrites the folder, so the last child decides.
        folder = &static_cast<TTopicEditWindow*>(child)->folder();
    }
    // The folder of the last one comes forward.
    if (folder)
        activateChild(folder);
}

void TOrganizerFrame::supportInformation() {
    const std::string address =
        settingsFile().readString(sectionInit, keySupportWebAddress, defaultSupportAddress, 255);
    // Points into address, which therefore has to live until the message box has been shown.
    const char* supportAddress = address.c_str();
    const char* text = loadText(textSupport);
    // The loaded text serves as the format only when it has a place for the address; otherwise the
    // address is shown alone.
    if (std::string_view(text).find("%s") != std::string_view::npos)
        infoBox(applicationName, text, supportAddress);
    else
        infoBox(applicationName, "%s", supportAddress);
    showHelpContext(helpcontext::supportInformation);
}

void TOrganizerFrame::aboutBox() {
    infoBox("About TarnFolders", aboutText, programVersionName);
}

// Asks for a file and returns its name, or an empty string when no name was chosen. The path of
// the current child's document goes with the request; without a child an empty path is passed.
std::string TOrganizerFrame::chooseFile(const char* resource, const std::string& title,
                                        const std::string& name, const std::string& filters,
                                        const std::string& extension, unsigned flags,
                                        const std::string& requiredExtension) {
    DialogRequest request = filedialog::request(resource, title, name, filters, extension, flags);
    // Set only when a caller demands an extension: openFolderCommand passes ".TRN",
    // openTextFileCommand leaves it out and so accepts other names.
    if (!requiredExtension.empty())
        request.fields[filedialog::requiredExtensionField] = requiredExtension;
    const TMdiChild* child = currentChild();
    return chosenFileName(runFileDialog(request, child ? child->documentPath() : ""))
        .value_or(std::string());
}

void TOrganizerFrame::openFolderCommand() {
    // Checked before the dialog, so that nobody picks a file for which no window may be opened.
    if (!windowLimitAllows())
        return;
    std::string path = chooseFile(
        filedialog::openResource, loadText(textOpenFolderTitle), "*.TRN",
        "TarnFolder Files (*.TRN)\n*.TRN", "trn",
        filedialog::fileMustExist | filedialog::hideReadOnly | filedialog::enableHook, ".TRN");
    // The dialog keeps other names back; a name from elsewhere is checked the same way.
    if (!isFolderFileName(path))
        return;
    if (!toShortPath(path))
        return;
    // The empty topic and zero caret open the folder without a jump to a place in it.
    openDocument(path, {}, 0, false);
}

void TOrganizerFrame::newFolderCommand() {
    if (!windowLimitAllows())
        return;
    // Empty texts stand for a folder that has no file yet.
    createFolderWindow({}, {}, 0);
}

void TOrganizerFrame::openTextFileCommand() {
    if (!windowLimitAllows())
        return;
    std::string path = chooseFile(
        filedialog::openResource, loadText(textOpenTextTitle), textFilePattern(),
        "Text Files (*.TXT)\n*.TXT\nHTML Files (*.HTM, *.HTML)\n*.HTM;*.HTML\nAll Files (*.*)\n*",
        "TXT", filedialog::fileMustExist | filedialog::hideReadOnly);
    if (path.empty() || !toShortPath(path))
        return;
    // Brought to one form before the search, so that two spellings of a path can lead to the same
    // window.
    path = normalisedPath(path);
    // A file that already has a window is brought forward instead of being opened a second time.
    if (TTextViewWindow* open = textWindowFor(path))
        activateChild(open);
    else if (!openTextWindow(path))
        return;
    // Reached only when the file has a window, old or new; a failed opening leaves the remembered
    // extension as it was.
    rememberTextFileExtension(path);
}

void TOrganizerFrame::newTextFileCommand() {
    if (!windowLimitAllows())
        return;
    openTextWindow({});
}

// Shows a help context in one of two ways. With the test flag set, the context is turned into a
// page for the desktop's own viewer, and secondaryWindow has no effect; otherwise the program's
// help viewer shows it.
void TOrganizerFrame::showHelpContext(int context, bool secondaryWindow) {
    if (readFlag(keyTestHelpFromShell)) {
        showHelpPage(THelpViewer::pageOfContext(context));
        return;
    }
    helpViewer(secondaryWindow)->showContext(context);
}

void TOrganizerFrame::showHelpPage(const QString& page) {
    if (readFlag(keyTestHelpFromShell)) {
        // The page is split at its first '#', because fromLocalFile would take the mark as part of
        // the file name. "a.html#part" gives the file "a.html" and the fragment "part".
        QUrl url =
            QUrl::fromLocalFile(THelpViewer::helpDirectory() + u'/' + page.section(u'#', 0, 0));
        url.setFragment(page.section(u'#', 1));
        openOnDesktop(url);
        return;
    }
    helpViewer()->showPage(page);
}

THelpViewer* TOrganizerFrame::helpViewer(bool secondaryWindow) {
    // A reference, so that the viewer made below is stored in the member itself. Closing a viewer
    // deletes it and the QPointer turns null, so the next call makes a new one; callers should ask
    // here each time and not keep the pointer.
    QPointer<THelpViewer>& viewer = secondaryWindow ? demoWindow : helpWindow;
    if (!viewer) {
        viewer = new THelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        if (secondaryWindow)
            viewer->setObjectName(QStringLiteral("demo"));
    }
    return viewer;
}

} // namespace tarn
