#pragma once

#include "mdi/mdi_child.h"
#include "resources/menu_resources.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <string_view>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QShortcut;

namespace tarn {

// The MDI frame: its client, its own menu and accelerator table, the menus and tables
// of the child kinds switched on activation, the one command dispatcher, and the
// operations that create children and find them by kind and title.
//
// Commands (menus, accelerator keys) carry their ids to dispatchCommand: the current
// child runs them when it handles them, else the frame (frameCommand). Menu items take
// their state from the same owner when their popup is about to show.
class TOrganizerFrameBase : public QMainWindow {
    Q_OBJECT
public:
    // menuName names the frame's menu and accelerator table; windowPopupPosition is the
    // place of its Window popup.
    TOrganizerFrameBase(QWidget* parent, const QString& title, std::string_view menuName,
                        int windowPopupPosition);
    ~TOrganizerFrameBase() override;

    QMdiArea* mdiClient() const { return client; }

    // The child the next createChild creates; also remembers whether the current child is
    // maximized, so that the new one opens maximized too.
    void prepareChild(TMdiChild* child);
    // Puts the prepared child into a sub-window, shows it and gives it the focus.
    TMdiChild* createChild();

    // The children of a kind, in creation order.
    std::vector<TMdiChild*> childrenOfKind(int kind) const;
    // The current (active) child, or null.
    TMdiChild* currentChild() const;
    // Every matching child is asked; when all agree all are closed, else none.
    bool closeAllOfKind(int kind);
    // The first child of the kind whose title equals title (with case: titles of file
    // windows are paths, and this file system tells "a" from "A").
    TMdiChild* findChildByTitle(const QString& title, int kind) const;
    // Restores, activates and focuses that child; false when there is none.
    bool activateChildByTitle(const QString& title, int kind);
    // Restores (when minimized), activates and focuses a child.
    void activateChild(TMdiChild* child);
    // Sends the message to every child of the kind until one answers nonzero; true when
    // none did.
    bool sendToKind(int kind, int message, quintptr wParam = 0, qintptr lParam = 0);
    void setFontOfKind(int kind, const QFont& font);
    void setTabSizeOfKind(int kind, int tabSize);

    // The Window menu's arrangements.
    void tileChildren(bool horizontal);
    void cascadeChildren();
    void arrangeIcons();

    // Asks every child to close; false when one refused.
    virtual bool closeChildren();
    virtual void addRecentFile(const std::string& path, const std::string& label) = 0;
    virtual void removeRecentFile(const std::string& path) = 0;

    // Runs a command: the current child's when it handles it, else the frame's.
    virtual void dispatchCommand(int id);
    // An accelerator key's command: run as dispatchCommand does unless its menu item is
    // grayed now.
    void acceleratorCommand(int id);
    // The state of a command's menu item, from the same owner.
    CommandState commandState(int id) const;
    // The action of a command id (one for all menus), made on first use.
    QAction* commandAction(int id);

    // The kind whose menu is shown, -1 for the frame's own.
    int currentKind() const { return currentKind_; }
    // The popups of the menu bar now, and its File and Window popups.
    const QList<QMenu*>& installedMenu() const { return installedPopups; }
    QMenu* installedWindowPopup() const { return installedWindow; }
    // The name of the accelerator table in force.
    std::string_view currentAccelerators() const;

protected:
    // Commands that no child handled; false when the frame does not know the id either.
    virtual bool frameCommand(int id) = 0;
    virtual CommandState frameCommandState(int id) const = 0;
    // The recent files' items of a File popup, rebuilt on every menu switch.
    virtual void rebuildRecentFilesMenu(QMenu* filePopup) = 0;
    // F1 while a menu item is highlighted.
    virtual void menuItemHelpRequested(QAction* item) = 0;
    // Installs the menu of the current child's kind, or the frame's own.
    void installMenuForCurrentChild();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QMenu*> buildMenu(const MenuResource& menu);
    QMenu* buildPopup(const MenuItemResource& popup, QWidget* parent);
    void installMenu(int kind, const QList<QMenu*>& popups, QMenu* windowPopup,
                     const MenuResource* resource, const AcceleratorResource* accelerators);
    void useAccelerators(const AcceleratorResource* table);
    // Every command's menu item names its key of the table in force.
    void showKeysInMenus();
    void updateMenuState(QMenu* menu);
    void fillWindowList(QMenu* windowPopup);
    // Activates the child the user picks from the list of all of them.
    void chooseFromAllWindows();

    QMdiArea* client;
    QList<QMenu*> framePopups;
    QMenu* frameWindowPopup = nullptr;
    const MenuResource* frameMenu = nullptr;
    const AcceleratorResource* frameAccelerators = nullptr;
    const AcceleratorResource* currentTable = nullptr;
    QList<QMenu*> installedPopups;
    QMenu* installedWindow = nullptr;
    int currentKind_ = -1;
    TMdiChild* preparedChild = nullptr;
    bool preparedMaximized = false;
    QHash<int, QAction*> actions;
    QHash<const AcceleratorResource*, QList<QShortcut*>> shortcuts;
};

// A font of the face and weight whose character height is points at the window's
// logical pixels per inch.
QFont createPointFont(const QWidget* window, const QString& face, int points, int weight);

} // namespace tarn
