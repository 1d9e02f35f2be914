/*
 * Runs the menus, keys and child windows of an MDI main window. Each command id has one shared
 * QAction, so a menu switch rewrites item texts and shortcuts instead of making new items. When a
 * sub-window is activated, its kind's popups and accelerator table are installed, or the frame's
 * own when it has none. A command then goes to the current child if that handles it, otherwise to
 * the frame. New children arrive in two calls, prepareChild and then createChild. Operations on a
 * whole kind, such as closing, messages and fonts, go through childrenOfKind, which leaves out
 * children already closing.
 */
#include "app/organizer_frame_base.h"

#include "app/more_windows_dialog.h"
#include "mdi/kind_menus.h"
#include "mdi/window_placement.h"
#include "resources/command_table.h"

#include <QAction>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStyle>
#include <cmath>

namespace tarn {
namespace {

// Marks the items of the open-windows list at the end of a Window popup.
constexpr const char* windowListProperty = "tarnWindowListItem";

// The kind alone is not enough: a child whose class name is neither of these two is left out of
// every operation built on childrenOfKind, closing included. A null child is accepted and takes no
// part.
bool takesPart(TMdiChild* child, int kind) {
    if (!child || child->childKind() != kind)
        return false;
    const std::string_view name = child->className();
    return name == "PVMDIChild" || name == "PVMDIEditChild";
}

// Gives every item of the menu's popups the text this menu shows for it.
void applyItemTexts(const std::vector<MenuItemResource>& items, QHash<int, QAction*>& actions) {
    // Nested popups are walked recursively. An id without an action is skipped, so the table may
    // name commands that no built menu holds.
    for (const MenuItemResource& item : items) {
        if (item.type == MenuItemResource::Type::popup)
            applyItemTexts(item.items, actions);
        else if (item.type == MenuItemResource::Type::command && actions.contains(item.id))
            actions[item.id]->setText(QString::fromUtf8(menuItemText(item)));
    }
}

} // namespace

// The base only builds the frame's popups; nothing is put on the menu bar here, because
// installMenu calls the virtual rebuildRecentFilesMenu, which would not reach the derived class
// during base construction.
TOrganizerFrameBase::TOrganizerFrameBase(QWidget* parent, const QString& title,
                                         std::string_view menuName, int windowPopupPosition)
    : QMainWindow(parent), client(new QMdiArea(this)) {
    setWindowTitle(title);
    setCentralWidget(client);
    // The builder captures this frame, so the destructor has to replace it with an empty one.
    setKindMenuBuilder([this](const MenuResource& menu) { return buildMenu(menu); });
    frameMenu = findMenuResource(menuName);
    if (frameMenu) {
        framePopups = buildMenu(*frameMenu);
        // An out-of-range position leaves the frame without a Window popup, and then no window
        // list is filled in for its menu.
        if (windowPopupPosition >= 0 && windowPopupPosition < framePopups.size())
            frameWindowPopup = framePopups[windowPopupPosition];
    }
    frameAccelerators = findAcceleratorResource(menuName);
    // The derived frame installs the menu once it can rebuild its recent files.
    connect(client, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        // The menu is switched before the child hears of its activation, so activated() already
        // runs with the child's own menu and keys in place.
        installMenuForCurrentChild();
        if (TMdiChild* child = currentChild())
            child->activated();
    });
}

TOrganizerFrameBase::~TOrganizerFrameBase() {
    // The client still reports activations while it is destroyed.
    client->disconnect(this);
    menuBar()->clear();
    setKindMenuBuilder({});
    clearKindMenus();
}

// Returns the one action for an id, making it on first use. Every popup that lists the id shares
// it, so its text, enabled state and check mark change in all of them at once.
QAction* TOrganizerFrameBase::commandAction(int id) {
    if (QAction* action = actions.value(id))
        return action;
    auto* action = new QAction(this);
    action->setData(id);
    if (const CommandInfo* command = findCommand(id))
        action->setText(QString::fromUtf8(command->menuText));
    connect(action, &QAction::triggered, this, [this, id] { dispatchCommand(id); });
    actions.insert(id, action);
    return action;
}

QList<QMenu*> TOrganizerFrameBase::buildMenu(const MenuResource& menu) {
    QList<QMenu*> popups;
    for (const MenuItemResource& popup : menu.popups)
        popups << buildPopup(popup, this);
    return popups;
}

// Builds a popup and, recursively, its submenus, each owned by its parent menu. The event filter
// is what lets F1 on an item reach eventFilter, and item states are computed only when the popup
// is about to open.
QMenu* TOrganizerFrameBase::buildPopup(const MenuItemResource& popup, QWidget* parent) {
    auto* menu = new QMenu(QString::fromUtf8(popup.text), parent);
    menu->installEventFilter(this);
    for (const MenuItemResource& item : popup.items) {
        switch (item.type) {
        case MenuItemResource::Type::separator:
            menu->addSeparator();
            break;
        case MenuItemResource::Type::popup:
            menu->addMenu(buildPopup(item, menu));
            break;
        case MenuItemResource::Type::command:
            menu->addAction(commandAction(item.id));
            break;
        }
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateMenuState(menu); });
    return menu;
}

// Falls back to the frame's menu, as kind -1, when there is no child or the child has no kind
// menu. A kind menu without its own accelerator table keeps the frame's keys.
void TOrganizerFrameBase::installMenuForCurrentChild() {
    TMdiChild* child = currentChild();
    const TKindMenu* kind = child ? child->kindMenu() : nullptr;
    if (kind)
        installMenu(child->childKind(), kind->popups, kind->windowPopup, kind->resource,
                    kind->accelerators ? kind->accelerators : frameAccelerators);
    else
        installMenu(-1, framePopups, frameWindowPopup, frameMenu, frameAccelerators);
}

void TOrganizerFrameBase::installMenu(int kind, const QList<QMenu*>& popups, QMenu* windowPopup,
                                      const MenuResource* resource,
                                      const AcceleratorResource* accelerators) {
    currentKind_ = kind;
    // The first popup is taken to be the one that holds the recent files, so the order of the
    // popups in the menu resource matters.
    if (!popups.isEmpty())
        rebuildRecentFilesMenu(popups.front());
    // Shared actions may still carry the previous menu's wording. This has to come before
    // useAccelerators, which appends the key names to these texts; the other way round they would
    // be overwritten.
    if (resource)
        for (const MenuItemResource& popup : resource->popups)
            applyItemTexts(popup.items, actions);
    // Popups that are already installed stay on the bar untouched. The count check also rebuilds a
    // bar that no longer holds as many items as the list.
    if (installedPopups != popups || menuBar()->actions().size() != popups.size()) {
        menuBar()->clear();
        for (QMenu* popup : popups)
            menuBar()->addMenu(popup);
    }
    installedPopups = popups;
    installedWindow = windowPopup;
    useAccelerators(accelerators);
}

// Shortcuts for a table are made once, on its first use, and kept. A null table is allowed and
// turns off the keys of all tables.
void TOrganizerFrameBase::useAccelerators(const AcceleratorResource* table) {
    if (table && !shortcuts.contains(table)) {
        QList<QShortcut*> keys;
        for (const AcceleratorEntry& entry : table->entries) {
            auto* key = new QShortcut(QKeySequence(entry.key), this);
            key->setContext(Qt::WindowShortcut);
            // Created disabled; the loop below decides which table is live.
            key->setEnabled(false);
            const int id = entry.command;
            connect(key, &QShortcut::activated, this, [this, id] { acceleratorCommand(id); });
            keys << key;
        }
        shortcuts.insert(table, keys);
    }
    // Only one table may be enabled at a time: Qt treats a key sequence held by two enabled
    // shortcuts in the same window as ambiguous and triggers neither normally.
    for (auto it = shortcuts.begin(); it != shortcuts.end(); ++it)
        for (QShortcut* key : it.value())
            key->setEnabled(it.key() == table);
    currentTable = table;
    showKeysInMenus();
}

void TOrganizerFrameBase::showKeysInMenus() {
    // Menus draw what follows a tab right-aligned as the item's key; it only shows the
    // key, which the table's shortcuts carry out.
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        // Cutting at the tab drops the key shown for the previous table, so repeated switches
        // don't pile up keys: "Save\tCtrl+S" becomes "Save" before a new key is added.
        QString text = it.value()->text().section(u'\t', 0, 0);
        if (currentTable)
            if (std::optional<QKeyCombination> key = displayedKey(*currentTable, it.key()))
                text += u'\t' + QKeySequence(*key).toString(QKeySequence::NativeText);
        it.value()->setText(text);
    }
}

std::string_view TOrganizerFrameBase::currentAccelerators() const {
    return currentTable ? currentTable->name : std::string_view();
}

void TOrganizerFrameBase::updateMenuState(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        const int id = action->data().toInt();
        // Separators and submenu entries carry no data and read as 0. Window list items are left
        // out because fillWindowList sets their state itself.
        if (id <= 0 || action->property(windowListProperty).toBool())
            continue;
        const CommandState state = commandState(id);
        action->setEnabled(state.enabled);
        // An item is checkable only while checked, so an unchecked one shows no empty box. This
        // must precede setChecked, which has no effect on an action that isn't checkable.
        action->setCheckable(state.checked);
        action->setChecked(state.checked);
    }
    if (menu == installedWindow)
        fillWindowList(menu);
}

// Rebuilds the list each time the Window popup opens, so it needs no upkeep when windows open,
// close or change title. The property marks what belongs to the list, separator included, so that
// only those entries are deleted.
void TOrganizerFrameBase::fillWindowList(QMenu* windowPopup) {
    for (QAction* action : windowPopup->actions())
        if (action->property(windowListProperty).toBool())
            delete action;
    const QList<QMdiSubWindow*> windows = client->subWindowList(QMdiArea::CreationOrder);
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        // Items are numbered 1 to 9 to give each a one-digit mnemonic. With nine windows all are
        // listed; with twelve, nine are listed and this entry follows.
        if (number == 9) {
            // The rest are reached through a list of them all.
            QAction* more = windowPopup->addAction(QStringLiteral("&More Windows..."));
            more->setProperty(windowListProperty, true);
            connect(more, &QAction::triggered, this, &TOrganizerFrameBase::chooseFromAllWindows);
            break;
        }
        if (number == 0)
            windowPopup->addSeparator()->setProperty(windowListProperty, true);
        ++number;
        QString title = titleShown(window);
        // A single ampersand would be taken as a mnemonic marker and vanish from the title.
        title.replace(u'&', QStringLiteral("&&"));
        QAction* item = windowPopup->addAction(QStringLiteral("&%1 %2").arg(number).arg(title));
        item->setProperty(windowListProperty, true);
        item->setCheckable(true);
        item->setChecked(window == client->currentSubWindow());
        // The window can be destroyed while its item still exists, so the item holds a guarded
        // pointer and then does nothing.
        QPointer<QMdiSubWindow> target(window);
        connect(item, &QAction::triggered, this, [this, target] {
            if (target)
                activateChild(mdiChildOf(target));
        });
    }
}

void TOrganizerFrameBase::chooseFromAllWindows() {
    const QList<QMdiSubWindow*> windows = client->subWindowList(QMdiArea::CreationOrder);
    QStringList titles;
    for (QMdiSubWindow* window : windows)
        titles << titleShown(window);
    // The dialog's result is an index into titles, which has the same order as windows. A result
    // outside the list, such as a negative one, activates nothing.
    const int chosen = runMoreWindowsDialog(titles);
    if (chosen >= 0 && chosen < windows.size())
        activateChild(mdiChildOf(windows[chosen]));
}

bool TOrganizerFrameBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            // Only a real command item gets help; on a submenu entry F1 goes on to the menu as an
            // ordinary key.
            if (QAction* item = menu->activeAction(); item && !item->menu()) {
                // Close the whole menu first, as choosing the item would.
                for (QWidget* up = menu; up; up = up->parentWidget())
                    if (auto* open = qobject_cast<QMenu*>(up))
                        open->hide();
                menuItemHelpRequested(item);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The current child has first claim on an id, and the frame gets only what the child doesn't
// handle. commandState asks in the same order; keep the two in step, or an item's state would come
// from a different handler than its action.
void TOrganizerFrameBase::dispatchCommand(int id) {
    TMdiChild* child = currentChild();
    if (child && child->handlesCommand(id)) {
        child->runCommand(id);
        return;
    }
    frameCommand(id);
}

void TOrganizerFrameBase::acceleratorCommand(int id) {
    // A key does what its menu item does, and nothing while that item is grayed.
    if (commandState(id).enabled)
        dispatchCommand(id);
}

CommandState TOrganizerFrameBase::commandState(int id) const {
    TMdiChild* child = currentChild();
    if (child && child->handlesCommand(id))
        return child->commandState(id);
    return frameCommandState(id);
}

TMdiChild* TOrganizerFrameBase::currentChild() const {
    // Not activeSubWindow: while a dialog is up no sub-window is active, and the
    // child's commands and menu stay its own.
    return mdiChildOf(client->currentSubWindow());
}

// First half of opening a child. Whether the current window is maximized is noted here, before
// createChild adds the new window and changes which one is current.
void TOrganizerFrameBase::prepareChild(TMdiChild* child) {
    preparedChild = child;
    QMdiSubWindow* current = client->currentSubWindow();
    preparedMaximized = current && current->isMaximized();
}

TMdiChild* TOrganizerFrameBase::createChild() {
    TMdiChild* child = preparedChild;
    // Cleared at once, so one prepareChild serves one createChild; a second call without preparing
    // returns null.
    preparedChild = nullptr;
    if (!child)
        return nullptr;
    QWidget* widget = child->childWidget();
    QMdiSubWindow* window = client->addSubWindow(widget);
    // Closing destroys the sub-window, and with it the child widget it has taken over. Pointers to
    // a child must not be kept past its close.
    window->setAttribute(Qt::WA_DeleteOnClose);
    trackWindowPlacement(window);
    // The child's system menu keeps its items but not their keys: here Close carries
    // Ctrl+W, which is Word Wrap in the editors; the frame gives Ctrl+F4 its meaning.
    if (QMenu* systemMenu = window->systemMenu())
        for (QAction* item : systemMenu->actions())
            item->setShortcuts({});
    if (preparedMaximized) {
        window->showMaximized();
    } else {
        // A child without a size of its own (the text file editor) opens at three
        // quarters of the client area, one caption height further down and right than the
        // one before (eight steps, then from the top again).
        if (!widget->sizeHint().isValid()) {
            const int step =
                window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
            // The new window is already in the list, hence the minus 1: the first opens at offset
            // 0, the third at two steps, and the ninth gives 8 % 8 = 0.
            const int place = int(client->subWindowList().size() - 1) % 8;
            window->setGeometry(
                QRect(QPoint(place * step, place * step), client->viewport()->size() * 3 / 4));
        }
        window->show();
    }
    client->setActiveSubWindow(window);
    widget->setFocus();
    return child;
}

// Returns a snapshot in creation order, so callers can close children while going through it.
std::vector<TMdiChild*> TOrganizerFrameBase::childrenOfKind(int kind) const {
    std::vector<TMdiChild*> children;
    for (QMdiSubWindow* window : client->subWindowList(QMdiArea::CreationOrder)) {
        TMdiChild* child = mdiChildOf(window);
        // A closed child waits for its deletion; it no longer counts.
        if (takesPart(child, kind) && !window->isHidden() && !child->closeAgreed())
            children.push_back(child);
    }
    return children;
}

// Asks every child before shutting any down, so one refusal leaves all windows of this kind open.
// With no such children it succeeds.
bool TOrganizerFrameBase::closeAllOfKind(int kind) {
    const std::vector<TMdiChild*> children = childrenOfKind(kind);
    for (TMdiChild* child : children)
        if (!child->canClose())
            return false;
    for (TMdiChild* child : children)
        child->shutDown();
    return true;
}

// Only the first 255 characters of the title asked for are compared. If several children share a
// title, the one created first is returned.
TMdiChild* TOrganizerFrameBase::findChildByTitle(const QString& title, int kind) const {
    const QString wanted = title.left(255);
    for (TMdiChild* child : childrenOfKind(kind))
        if (titleShown(child->childWidget(), false) == wanted)
            return child;
    return nullptr;
}

bool TOrganizerFrameBase::activateChildByTitle(const QString& title, int kind) {
    TMdiChild* child = findChildByTitle(title, kind);
    if (child)
        activateChild(child);
    return child != nullptr;
}

// Does nothing for a null child or one without a sub-window. A minimized window is restored first,
// so that the focus lands in a visible widget.
void TOrganizerFrameBase::activateChild(TMdiChild* child) {
    QMdiSubWindow* window = child ? child->subWindow() : nullptr;
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    client->setActiveSubWindow(window);
    child->childWidget()->setFocus();
}

// Stops at the first child that answers with a nonzero value, so later children may not get the
// message. True means all answered 0, or there were none.
bool TOrganizerFrameBase::sendToKind(int kind, int message, quintptr wParam, qintptr lParam) {
    for (TMdiChild* child : childrenOfKind(kind))
        if (child->sendMessage(message, wParam, lParam) != 0)
            return false;
    return true;
}

void TOrganizerFrameBase::setFontOfKind(int kind, const QFont& font) {
    for (TMdiChild* child : childrenOfKind(kind))
        child->setEditorFont(font);
}

void TOrganizerFrameBase::setTabSizeOfKind(int kind, int tabSize) {
    for (TMdiChild* child : childrenOfKind(kind))
        child->setTabSize(tabSize);
}

// Spreads the visible, unminimized windows over about as many lines as each line has windows. They
// are taken in stacking order, so the topmost window gets the last cell.
void TOrganizerFrameBase::tileChildren(bool horizontal) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : client->subWindowList(QMdiArea::StackingOrder))
        if (!window->isMinimized() && window->isVisible())
            windows << window;
    if (windows.isEmpty())
        return;
    const QRect area = client->viewport()->rect();
    // Vertical: windows side by side in columns; horizontal: stacked in rows.
    const int count = int(windows.size());
    const int lines = int(std::ceil(std::sqrt(double(count))));
    int placed = 0;
    for (int line = 0; line < lines; ++line) {
        // Sharing what is left among the lines left puts the extra windows in the later lines.
        // Five windows make 3 lines: 5 / 3 = 1, then 4 / 2 = 2, then 2 / 1 = 2. No line is empty,
        // since there are never more lines than windows.
        const int inLine = (count - placed) / (lines - line);
        for (int i = 0; i < inLine; ++i) {
            QMdiSubWindow* window = windows[placed + i];
            // A maximized window has to leave that state before it can take a cell's size.
            if (window->isMaximized())
                window->showNormal();
            QRect cell;
            if (horizontal)
                cell = QRect(area.width() * i / inLine, area.height() * line / lines,
                             area.width() / inLine, area.height() / lines);
            else
                cell = QRect(area.width() * line / lines, area.height() * i / inLine,
                             area.width() / lines, area.height() / inLine);
            window->setGeometry(cell);
        }
        placed += inLine;
    }
}

void TOrganizerFrameBase::cascadeChildren() {
    client->cascadeSubWindows();
}

// Lines up the minimized windows along the bottom edge of the client area, left to right in
// creation order, each starting where the one before ends.
void TOrganizerFrameBase::arrangeIcons() {
    const QRect area = client->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* window : client->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        window->move(x, area.height() - size.height());
        x += size.width();
    }
}

// Goes kind by kind, so a refusal in a later kind does not bring back windows of an earlier kind
// that are already shut down.
bool TOrganizerFrameBase::closeChildren() {
    for (int kind = 0; kind < 3; ++kind)
        if (!closeAllOfKind(kind))
            return false;
    return true;
}

// Turns points into pixels at the window's vertical resolution, or 96 dpi without a window. The
// division drops fractions: 12 points at 96 dpi give 16 pixels, 10 points give 13. The result is
// at least 1, as Qt rejects a pixel size of 0.
QFont createPointFont(const QWidget* window, const QString& face, int points, int weight) {
    QFont font(face);
    const int dpi = window ? window->logicalDpiY() : 96;
    font.setPixelSize(std::max(1, points * dpi / 72));
    // A weight of 0 or less means the normal 400; others are held to Qt's range of 1 to 1000.
    font.setWeight(QFont::Weight(weight > 0 ? std::clamp(weight, 1, 1000) : 400));
    return font;
}

} // namespace tarn
