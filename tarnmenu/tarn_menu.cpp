/*
 * Shows the TarnMenu as a Qt pop-up and carries out its commands. The menu is built when it is
 * first wanted: ShowPopup has ensureBuilt check the file, build read it into model_ and makeMenu
 * turn the model into topMenu_. A chosen action sends only its number to the host or the owner
 * window, and HandleCommand turns such a number into a file switch, an edit, help or an item's
 * text. model_, topMenu_ and built_ belong together, and reset drops them as one.
 */
#include "tarnmenu/tarn_menu.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/file_dialog_directory.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "editors/editor_control.h"
#include "editors/file_edit_window.h"
#include "editors/logic/text_positions.h"
#include "platform/dialog_service.h"
#include "platform/directories.h"
#include "platform/file_dialog_request.h"
#include "resources/menus/menu_list.h"
#include "tarnmenu/logic/item_expansion.h"
#include "tarnmenu/logic/tarn_menu_file.h"
#include "tarnmenu/text_dialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <filesystem>
#include <new>

namespace tarn {
namespace {

constexpr std::uint16_t textWindowsError = 326;
constexpr std::uint16_t textMemoryShortage = 331;
constexpr const char* switchDialogTitle = "Open a TarnFolder File";
constexpr const char* switchDialogFilter = "TarnMenu Files (TRM*.TRN)\nTRM*.TRN";

QString fromAnsi(const std::string& ansi) {
    return QString::fromStdString(ansiToUtf8(ansi));
}

} // namespace

TTarnMenu::TTarnMenu(TTarnMenuHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {
    registerTextDialogFactory();
}

TTarnMenu::~TTarnMenu() {
    // topMenu_ is made without a parent, so no other widget deletes it; its submenus are its
    // children and go with it.
    delete topMenu_;
}

void TTarnMenu::reset(bool forgetFile) {
    if (topMenu_) {
        // The menu may be the one whose item is running now.
        topMenu_->hide();
        topMenu_->deleteLater();
        topMenu_ = nullptr;
    }
    model_ = TarnMenuModel();
    built_ = false;
    inUseOnly_ = false;
    fileTime_.reset();
    if (forgetFile)
        menuFile_.clear();
}

bool TTarnMenu::ensureBuilt() {
    if (built_ && !menuFile_.empty()) {
        // A file that changed on disk (a folder window's save of it, too), or that is no
        // longer in use, is read again.
        const bool changed = fileStampOf(menuFile_) != fileTime_;
        // Releasing a lock leaves the stamp as it was, so a menu built while the file was in use
        // has to try the lock again.
        const bool released = inUseOnly_ && !tarnMenuFileInUse(menuFile_);
        if (changed || released)
            reset(false);
    } else if (built_) {
        // A menu without its file is dropped, and the setting with it.
        reset(true);
        clearTarnMenuFileSetting();
    }
    if (built_)
        return true;
    // Reached with the path kept after a change, or with none. A kept path whose file is gone
    // gives way to the setting or the default.
    menuFile_ = findTarnMenuFile(menuFile_);
    if (menuFile_.empty())
        return false;
    return build();
}

// Needs menuFile_ set. On failure built_ stays false and a path stays in menuFile_, so the next
// ShowPopup tries again.
bool TTarnMenu::build() {
    reset(false);
    // Pending events run between topics so that windows can repaint during a long read. User input
    // is held back, so no click or key starts another command while the menu is half built.
    const TarnMenuFileBuild result = buildTarnMenuFromFile(menuFile_, model_, [] {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!result.ok) {
        model_ = TarnMenuModel();
        if (result.offendingTopic)
            openForEditing(*result.offendingTopic);
        return false;
    }
    try {
        topMenu_ = makeMenu(model_.top, QString(), nullptr);
    } catch (const std::bad_alloc&) {
        topMenu_ = nullptr;
        errorBox("%s", loadText(textMemoryShortage));
    }
    if (!topMenu_) {
        model_ = TarnMenuModel();
        return false;
    }
    topMenu_->setObjectName(QStringLiteral("TarnMenu"));
    topMenu_->setAccessibleName(QStringLiteral("TarnMenu"));
    built_ = true;
    inUseOnly_ = result.inUseForEditing;
    fileTime_ = result.fileTime;
    // The setting is written only after the file's own menu was built; while the file is in use it
    // is left alone here.
    if (!inUseOnly_)
        setTarnMenuFileSetting(menuFile_);
    return true;
}

QAction* TTarnMenu::addCommand(QMenu* menu, const QString& text, int command) {
    QAction* action = menu->addAction(text);
    if (!action)
        return nullptr;
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { runMenuCommand(command); });
    return action;
}

// Works depth first and returns null after a failure whose message has been shown. Each submenu
// gets menu as its parent, so deleting menu frees everything made so far.
QMenu* TTarnMenu::makeMenu(const std::vector<TarnMenuEntry>& entries, const QString& title,
                           QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    for (const TarnMenuEntry& entry : entries) {
        // The toolkit has no menu columns: a column follows the one before, a separator
        // between them.
        if (entry.columnBreak)
            menu->addSeparator();
        const QString text = fromAnsi(entry.text);
        bool placed = true;
        switch (entry.kind) {
        case TarnMenuEntry::Kind::item:
            placed = addCommand(menu, text, entry.command) != nullptr;
            break;
        case TarnMenuEntry::Kind::separator:
            placed = menu->addSeparator() != nullptr;
            break;
        case TarnMenuEntry::Kind::submenu: {
            QMenu* submenu = makeMenu(entry.entries, text, menu);
            if (!submenu) { // its message has been shown
                delete menu;
                return nullptr;
            }
            placed = menu->addMenu(submenu) != nullptr;
            break;
        }
        case TarnMenuEntry::Kind::tarnMenuSubmenu:
            placed = menu->addMenu(makeResourceMenu(toolPopupResource().popups, text, menu));
            break;
        case TarnMenuEntry::Kind::editSubmenu:
            placed = menu->addMenu(makeResourceMenu(toolEditPopupResource().popups, text, menu));
            break;
        }
        if (!placed) {
            errorBox(loadText(textWindowsError), ansiToUtf8(entry.text).c_str());
            delete menu;
            return nullptr;
        }
    }
    return menu;
}

QMenu* TTarnMenu::makeResourceMenu(const std::vector<MenuItemResource>& items, const QString& title,
                                   QWidget* parent) {
    auto* menu = new QMenu(title, parent);
    for (const MenuItemResource& item : items) {
        switch (item.type) {
        case MenuItemResource::Type::separator:
            menu->addSeparator();
            break;
        case MenuItemResource::Type::popup:
            menu->addMenu(makeResourceMenu(
                item.items, QString::fromUtf8(item.text.data(), qsizetype(item.text.size())),
                menu));
            break;
        case MenuItemResource::Type::command: {
            const std::string_view text = menuItemText(item);
            addCommand(menu, QString::fromUtf8(text.data(), qsizetype(text.size())), item.id);
            break;
        }
        }
    }
    // The editor's commands are enabled as the editor's own menu has them.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Runs each time this menu is about to open, so the state is current. Separators and
        // submenus are skipped because they carry no command number. Without commandEnabled every
        // command is enabled.
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->menu())
                action->setEnabled(!host_.commandEnabled ||
                                   host_.commandEnabled(action->data().toInt()));
    });
    return menu;
}

// The host's dispatcher comes first; the owner window gets the command only when the host has
// none. With neither, nothing happens.
void TTarnMenu::runMenuCommand(int command) {
    if (host_.dispatchCommand)
        host_.dispatchCommand(command);
    else if (owner_)
        owner_->handleCommand(command);
}

bool TTarnMenu::ShowPopup(TFileEditWindow* owner, QPoint screenPoint) {
    if (!ensureBuilt())
        return false;
    // Stored before the menu opens: runMenuCommand may need the owner, and showAgain reuses the
    // point. popup returns at once, so true means that the menu was shown, not that something was
    // chosen.
    owner_ = owner;
    lastPoint_ = screenPoint;
    topMenu_->popup(screenPoint);
    return true;
}

bool TTarnMenu::HandleCommand(int command, TFileEditWindow* editor) {
    // With three items the numbers 900 to 906 are accepted, without a built menu only 900 to 903.
    // False means that the number is not one of this menu's.
    const int last = tarnmenucmd::help + (built_ ? model_.itemCount() : 0);
    if (command < tarnmenucmd::switchFile || command > last)
        return false;
    // While the program is busy the command is reported as handled, though nothing is done.
    if (programBusy())
        return true;
    if (editor)
        owner_ = editor;
    switch (command) {
    case tarnmenucmd::switchFile:
        switchFile();
        break;
    case tarnmenucmd::editCurrent:
        editCurrent();
        break;
    case tarnmenucmd::switchToDefault:
        switchToDefault();
        break;
    case tarnmenucmd::help:
        if (host_.showHelp)
            host_.showHelp(tarnMenuHelpContext);
        break;
    default:
        chooseItem(command - tarnmenucmd::firstItem, editor);
        break;
    }
    return true;
}

void TTarnMenu::chooseItem(int index, TFileEditWindow* editor) {
    if (index < 0 || index >= model_.itemCount() || !editor)
        return;
    // Item texts are kept in Windows-1252 and converted to UTF-8 first. If itemMessage yields a
    // message it is shown in a dialog; otherwise the text is expanded and inserted.
    const std::string text = ansiToUtf8(model_.itemTexts[std::size_t(index)]);
    if (const std::optional<std::string> message = itemMessage(text))
        showMessage(index, *message);
    else
        insertExpansion(text, editor);
}

void TTarnMenu::showMessage(int index, const std::string& message) {
    const std::string caption = ansiToUtf8(model_.itemMenuTexts[std::size_t(index)]);
    DialogRequest request;
    request.resource = textDialogResource;
    request.title = caption.empty() ? std::string(applicationName) : caption;
    request.fields[textDialogTextId] = toWidgetText(QString::fromStdString(message)).toStdString();
    runDialog(request);
}

void TTarnMenu::insertExpansion(const std::string& itemText, TFileEditWindow* editor) {
    TEditorControl* control = editor->editor();
    const std::string selected = toCrLfText(control->selectedPlainText()).toStdString();
    const ItemExpansion expansion = expandItemText(itemText, selected);
    if (!expansion.ok)
        return;
    const int start = control->selectionStart();
    control->InsertText(toWidgetText(QString::fromStdString(expansion.text)), false);
    // A text that cannot be edited took nothing (it has said why): the selection stays.
    if (control->holdsTextBeyondLimit())
        return;
    if (expansion.caret) {
        const QString before = QString::fromStdString(expansion.text.substr(0, *expansion.caret));
        // The caret is a byte offset into UTF-8, so the text before it is converted as the
        // inserted text was and then measured: "é," has three bytes but two characters. The
        // minimum keeps the caret from passing insertEnd().
        const int caret = std::min(start + crLfLength(toWidgetText(before)), control->insertEnd());
        control->setSelection(caret, caret);
    }
}

void TTarnMenu::switchFile() {
    DialogRequest request = filedialog::request(
        filedialog::openResource, switchDialogTitle, "TRM*.TRN", switchDialogFilter, "trn",
        filedialog::fileMustExist | filedialog::hideReadOnly | filedialog::enableHook);
    request.fields[filedialog::directoryField] = settingsDirectory();
    request.fields[filedialog::requiredExtensionField] = ".TRN";
    const std::optional<std::string> chosen = chosenFileName(runDialog(request));
    // Cancelling, or a path that toShortPath refuses, leaves the present menu and setting as they
    // are, because reset comes after both tests.
    if (!chosen || chosen->empty())
        return;
    std::string path = *chosen;
    if (!toShortPath(path))
        return;
    reset(true);
    clearTarnMenuFileSetting();
    menuFile_ = path;
    if (build())
        showAgain();
}

void TTarnMenu::editCurrent() {
    if (menuFile_.empty())
        menuFile_ = findTarnMenuFile(menuFile_);
    if (!menuFile_.empty())
        openForEditing({});
}

void TTarnMenu::switchToDefault() {
    // Both the path and the setting must go first, because findTarnMenuFile prefers either of them
    // to the default file.
    reset(true);
    clearTarnMenuFileSetting();
    menuFile_ = findTarnMenuFile(menuFile_);
    if (!menuFile_.empty() && build())
        showAgain();
}

void TTarnMenu::showAgain() {
    if (owner_ && topMenu_)
        topMenu_->popup(lastPoint_);
}

void TTarnMenu::openForEditing(const std::string& topic) {
    if (isShippedFile(menuFile_)) {
        // The installed menu stays as shipped: the user edits an own copy, which is the
        // default menu from now on.
        const std::string copy = userTarnMenuCopy();
        // An existing copy is kept with the user's changes and not copied over. A new one gets
        // read and write permission for its owner, so that it can be edited even if the shipped
        // file is read-only.
        if (!fileExists(copy) &&
            copyShippedFile(menuFile_, copy,
                            std::filesystem::perms::owner_read |
                                std::filesystem::perms::owner_write) != ShippedFileCopy::copied) {
            errorBox(loadText(319), copy.c_str());
            return;
        }
        // Any menu built so far came from the shipped file; dropping it makes the next ShowPopup
        // read the copy.
        reset(false);
        menuFile_ = copy;
        setTarnMenuFileSetting(copy);
    }
    if (host_.openFolder)
        host_.openFolder(menuFile_, ansiToUtf8(topic));
}

} // namespace tarn
